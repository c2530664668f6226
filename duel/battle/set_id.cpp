#include "duel/battle/set_id.h"

#include "data/wrap.h"
#include "duel/battle/duel.h"
#include "duel/battle/roles.h"

namespace kolmar {

std::int32_t finalUnitSum(const Duel& d) {
    std::int32_t t = 0;
    for (int k = 1; k <= 6; ++k) {
        const tchar& u = d.unit(k);
        t = wrapAdd(t, wrapMul(wrapAdd(u.hp, kSetIdAddend), wrapAdd(u.mp, kSetIdAddend)));
    }
    return t;
}

std::int32_t setIdFor(std::int32_t role, std::int32_t unitSum) {
    return wrapMul(wrapMul(role, role), wrapAdd(wrapMul(kSetIdMultiplier, role), unitSum));
}

std::int32_t ownSetId(const Duel& d) { return setIdFor(d.st.role, finalUnitSum(d)); }

std::int32_t expectedSetId(const Duel& d) {
    return setIdFor(partnerRole(d.st.role), finalUnitSum(d));
}

}  // namespace kolmar
