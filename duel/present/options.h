#pragma once
// The duel window's options: the music switch, the spectator area and its
// lines, the chat page, and the two hidden buttons. No Qt here: the window
// hands the chat address to the desktop itself.
#include <string>
#include <string_view>

namespace kolmar {
class Duel;

void SpectatorText(Duel& d);  // on every press on the duel window
void music_lClick(Duel& d);
// Button2 "状況文字化": the spectator area on or off (window height).
void toggleSpectatorArea(Duel& d);
// Button3 "ＫＯＬＭＡＲチャットを開く": plays the click and returns the
// address to hand to the desktop's URL handler, or "" with a notice: where
// to set the address when none is set (unsetNotice, or the desktop's words
// when that is ""), or that the one set is no plain http or https address
// (wrongNotice, or the desktop's words).
std::string chatPageAddress(Duel& d, const std::string& configuredAddress, std::string_view unsetNotice = {},
                            std::string_view wrongNotice = {});
void playSparkle(Duel& d);       // hidden Button4: the sparkle animation
void resetExpectedId(Duel& d);   // hidden Button5: expected verification ID := 0

// An http(s) address with a host and nothing a shell or browser could take
// for more than one address.
bool isWebAddress(std::string_view address);

}  // namespace kolmar
