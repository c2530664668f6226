#pragma once
// The BATTLE PHASE button and the resolution of one battle number.
namespace kolmar {
class Duel;
// ba_bClick: reads and checks the typed number (opponent's turn), then runs
// the battle phase.
void ba_bClick(Duel& d);
void runBattlePhase(Duel& d);
}  // namespace kolmar
