#include "duel/battle/unit_pictures.h"

#include "duel/battle/battlefield.h"

namespace kolmar {

Control unitPictureControl(int k) {
    static const Control pictures[] = {Control::my_cg1, Control::my_cg2, Control::my_cg3,
                                       Control::e_cg1,  Control::e_cg2,  Control::e_cg3};
    if (k < 1 || k > 6) return Control::my_cg1;
    return pictures[k - 1];
}

void showCardPicture(Battlefield& d, int k) {
    d.view.setPicture(unitPictureControl(k), CardPicturePath(d.unit(k).card));
}

void showDeadPicture(Battlefield& d, int k) { d.view.setPicture(unitPictureControl(k), kDeadPicture); }

}  // namespace kolmar
