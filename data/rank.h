#pragma once
// The rank title and rank text players post in the chat, and the record file.
#include "player_data.h"

#include <string>

namespace kolmar {

// Title for d = duels - losses; empty outside -9999..9999.
const char* RankTitle(std::int32_t d);
// "15戦13勝・≪ユーザー≫ お金150円"
std::string RankText(const tmy& m);
// Positive card counts plus filled deck slots.
std::int32_t CardTotal(const tmy& m);
// The three lines of 記録.txt.
std::string BuildRecordFile(const tmy& m);

}  // namespace kolmar
