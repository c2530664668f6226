#pragma once
// The chat room's log of simulated duels, as a chat client saves it: both
// players' lines with times and names, greetings, onlookers, chatter with
// numbers in it, and the slips players make (a number posted twice, an old
// number pasted again, the other's number echoed).
#include "replay/chat_log.h"
#include "sim/simulator.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kolmar::sim {

// The line forms a log may use; one log keeps to one.
enum class RoomLineForm { Bracketed, Clock, Arrow, Angle, FullWidthColon, Count };

// One log of the duels in order, between the same two people (who may
// change roles from duel to duel). `seed` picks the names, the form, the
// times and the chatter; the duels' numbers are as the simulator posted them.
// `app`: Lines writes one of the common line forms above; an app's form
// writes the room as that app saves or copies it (its banners, dates, joins
// and parts, messages of several lines, names as the app allows them).
// `names`, when given, gets the two players' names as written.
std::string roomLog(const std::vector<DuelSim::Posts>& duels, std::uint64_t seed,
                    replay::ChatForm app = replay::ChatForm::Lines, std::array<std::string, 2>* names = nullptr);

}  // namespace kolmar::sim
