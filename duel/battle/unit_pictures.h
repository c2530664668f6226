#pragma once
// The controls of the six units: their picture boxes and status labels.
#include "duel/battle/controls.h"

#include <array>

namespace kolmar {

class Battlefield;

// The picture that stands in a dead (or fused away) unit's place.
inline constexpr const char* kDeadPicture = "cg/char-1.bmp";

// Where a side's pictures stand in its box (YOU, ENEMY): one column, a row
// for each position; the acting unit's frame and the target's ▼ stand on
// them, the ▼ this far inside.
inline constexpr int kUnitPictureLeft = 8;
inline constexpr int kUnitPictureSize = 64;
inline constexpr std::array<int, 3> kUnitRowTops{20, 88, 156};
inline constexpr int kTargetMarkLeft = 32, kTargetMarkDrop = 4;

// my_cg1..my_cg3 for units 1-3, e_cg1..e_cg3 for units 4-6.
Control unitPictureControl(int k);
// my_l1..my_l3 for units 1-3, e_l1..e_l3 for units 4-6.
Control unitStatusControl(int k);
// Unit k's picture from its card number.
void showCardPicture(Battlefield& d, int k);
void showDeadPicture(Battlefield& d, int k);

}  // namespace kolmar
