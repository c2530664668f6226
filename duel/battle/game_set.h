#pragma once
// The game set: the set-ID entry after the last turn, the check of the
// opponent's set ID that proves both programs ended with the same units,
// the new card, and the way back to the main window.
#include <cstdint>
#include <optional>
#include <string>

namespace kolmar {

class Duel;

// The game-set notice and the set-ID entry (phase 99). The typed ID is
// checked by the game-set branch of the OK button.
void EnterGameSet(Duel& d);

// The set ID: 32-bit wrap-around throughout.
inline constexpr std::int32_t kSetIdMultiplier = 7;  // K2
inline constexpr std::int32_t kSetIdAddend = 3;      // B
// T = sum over the six units of (hp + B) x (mp + B).
std::int32_t finalUnitSum(const Duel& d);
// r x r x (K2 x r + T).
std::int32_t setIdFor(std::int32_t role, std::int32_t unitSum);
// What this program shows, and what the opponent's program must show.
std::int32_t ownSetId(const Duel& d);
std::int32_t expectedSetId(const Duel& d);

// The ID entry's OK, shared by the verification ID and the set ID: the typed
// text once the player has confirmed posting the own ID, else nothing (with
// the sound of a refusal for an empty field).
std::optional<std::string> confirmedTypedId(Duel& d);
// A typed ID that does not match: the refusal, then `advice`.
void refuseTypedId(Duel& d, const char* advice);
// "ＩＤ検証中・・・" and "ＣＬＥＡＲ！！", before the wait.
void announceIdCleared(Duel& d);

// The game-set branch of input_bClick (phase 99): checks the typed set ID
// and, when it matches, counts the duel and gives the new card.
void gameSetInputClick(Duel& d);
// A typed ID with the check that follows it ("…／照合：527") split off.
struct CheckedText {
    std::string text;
    std::optional<int> check;
};
CheckedText splitCheck(const std::string& typed);

// What the game set says of going one battle back: the program that received
// the last battle number goes back itself, the other asks its partner to.
std::string goBackAdvice(const Duel& d);
// Whether the typed text is the expected set ID, bare or behind "セットID：".
bool setIdAccepted(const std::string& typed, int expected);

// Counts the duel and draws the new card into the ending box.
void AwardNewCard(Duel& d);
// The draw range n for the new card, from the first card's class b, the
// result and the two equipped slots (-1 empty), clamped to 0..55.
int newCardRange(int firstCardClass, bool won, int icon1, int icon2);
// The rarity class of a draw x in 0..54.
int newCardClass(int x);

// end_b ("OK") in the ending box.
void end_bClick(Duel& d);
}  // namespace kolmar
