#pragma once
// What the chat log tests share: a log read whole, judged with every duel
// kept, its text report for failed checks, and simulated evenings.
#include "replay/chat_judge.h"
#include "replay/chat_log.h"
#include "sim/simulator.h"

#include "tests/lockstep/shipped_catalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace kolmar::replay {

inline ChatLog read(const std::string& text) {
    ChatLog log;
    std::string error;
    EXPECT_TRUE(readChatLog(text, &log, &error)) << error;
    return log;
}

// The text report of a log, for the messages of failed checks.
inline std::string report(const std::string& log, const ChatJudgeOptions& options = {}) {
    std::string out;
    judgeChatLog(catalogue(), log, options, ChatReport::Text, [&](std::string_view s) { out.append(s); });
    return out;
}

// What the players posted in the duels of seeds first..last-1.
inline std::vector<sim::DuelSim::Posts> evening(std::uint64_t first, std::uint64_t last) {
    std::vector<sim::DuelSim::Posts> duels;
    for (std::uint64_t seed = first; seed < last; ++seed) {
        sim::DuelSim sim(catalogue(), seed);
        EXPECT_TRUE(sim.run()) << sim.report();
        duels.push_back(sim.posts());
    }
    return duels;
}

// A judge that has judged the log, every duel kept.
inline std::unique_ptr<ChatJudge> judged(const std::string& log, const ChatJudgeOptions& options = {}) {
    auto judge = std::make_unique<ChatJudge>(catalogue(), options);
    std::string error;
    EXPECT_TRUE(judge->judge(log, &error)) << error;
    return judge;
}

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

inline std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

}  // namespace kolmar::replay
