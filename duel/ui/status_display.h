#pragma once
// The periodic rewrite of the duel window's status labels, and the window's
// options (music switch, chat page, spectator text, window height). No Qt
// here: the texts go to the window through DuelView.
#include <string>
#include <string_view>

namespace kolmar {
class Duel;

void Timer1Timer(Duel& d);    // every 50 ms; reads the duel, writes labels only
void SpectatorText(Duel& d);  // on every press on the duel window
void music_lClick(Duel& d);
void Button2Click(Duel& d);   // spectator area on/off (window height)
// The chat page: plays the click and returns the address to hand to the
// desktop's URL handler, or "" (with a notice) when the setting is no plain
// http or https address. An empty setting gives the default page.
std::string Button3Click(Duel& d, const std::string& configuredAddress);
void Button4Click(Duel& d);   // hidden: the sparkle animation
void Button5Click(Duel& d);   // hidden: expected verification ID := 0

inline constexpr const char* kDefaultChatAddress = "https://example.org/kolmar-chat/";
// An http(s) address with a host and nothing a shell or browser could take
// for more than one address.
bool isWebAddress(std::string_view address);

// What the local player may see, decided on every refresh.
struct Visibility {
    bool ownValues = true;
    bool opponentValues = true;
    bool ownIconNames = true;
    bool opponentIconNames = true;
};
Visibility statusVisibility(const Duel& d);

// The text of an icon label (slot of a side) as the display shows it.
std::string iconLabelText(const Duel& d, int icon, bool namesVisible);
// Five lines joined by "\r": name, element, HP, MP, status tags.
std::string unitLabelText(const Duel& d, int k, bool valuesVisible);
// The spectator line of one side (true: the local player's).
std::string spectatorLine(const Duel& d, bool ownSide);

// The title of music track 0..17 ("" for another number).
std::string_view trackTitle(int track);

}  // namespace kolmar
