// The steps of the message reveal.
#include "data/cp932.h"
#include "duel/present/message_reveal.h"

#include <gtest/gtest.h>

using namespace kolmar;

namespace {

TEST(MessageReveal, SevenBytesArePaddedAndTakeNineSteps) {
    const std::vector<std::string> expected = {"",       "",       "あ",      "あ",       "あい",
                                               "あい",   "あいう", "あいう1", "あいう1 "};
    EXPECT_EQ(revealCaptions("", "あいう1"), expected);
}

TEST(MessageReveal, MixedWidthsNeverShowABrokenCharacter) {
    const std::string text = "ﾎﾟｲｽﾞﾝ･ﾊﾞﾀﾌﾗｲ＞HP:3ダメージ与えた！<毒>～";
    const std::vector<std::string> steps = revealCaptions("", text);
    const std::string padded = paddedMessage(text);
    ASSERT_EQ(steps.size(), cp932Length(padded) + 1);
    EXPECT_EQ(steps.back(), padded);
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const std::string& s = steps[k];
        EXPECT_EQ(padded.compare(0, s.size(), s), 0) << "step " << k << ": " << s;
        EXPECT_EQ(s.find("\xEF\xBF\xBD"), std::string::npos) << "step " << k;
        // Never more than one byte behind the step.
        EXPECT_GE(cp932Length(s) + 1, k) << "step " << k;
        EXPECT_LE(cp932Length(s), k);
    }
}

TEST(MessageReveal, AddLineKeepsTheOldTextAboveAndNeedsNoBreakWhenEmpty) {
    const auto onEmpty = revealCaptions("", "ab");
    EXPECT_EQ(onEmpty, (std::vector<std::string>{"", "a", "ab"}));
    const auto below = revealCaptions("上の行", "ab");
    EXPECT_EQ(below, (std::vector<std::string>{"上の行\r", "上の行\ra", "上の行\rab"}));
}

TEST(MessageReveal, PrefixStopsBeforeALeadByte) {
    const std::string s = toCp932("a表b");  // 表 has a trail byte in the lead range
    EXPECT_EQ(cp932Prefix(s, 1), "a");
    EXPECT_EQ(cp932Prefix(s, 2), "a");
    EXPECT_EQ(cp932Prefix(s, 3), toCp932("a表"));
    EXPECT_EQ(cp932Prefix(s, 4), s);
}

}  // namespace
