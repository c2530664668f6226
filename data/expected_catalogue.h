#pragma once
#include <cstdint>

namespace kolmar {
// hp + mp + rarity over all card entries of the catalogue as shipped (files plus built-ins).
constexpr std::int32_t kExpectedCatalogueTotal = 2606;
}  // namespace kolmar
