#pragma once
// Turn starts and the upkeep after each battle phase.
namespace kolmar {
class Duel;
void StartOwnTurn(Duel& d);
void StartOpponentTurn(Duel& d);
void EndOfTurnUpkeep(Duel& d);
}  // namespace kolmar
