#include "data/cp932.h"
#include "data/text_file.h"

#include <gtest/gtest.h>

#include <ostream>

namespace kolmar {
namespace {

struct NumberCase {
    const char* bytes;
    std::vector<std::optional<std::int32_t>> expected;  // nullopt: malformed
};

std::ostream& operator<<(std::ostream& o, const NumberCase& c) {
    return o << ::testing::PrintToString(std::string(c.bytes));
}

class ReadNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ReadNumbers, FollowsTheLineRules) {
    const NumberCase& c = GetParam();
    TextReader r(c.bytes);
    for (const auto& want : c.expected) {
        auto got = r.readNumber();
        EXPECT_EQ(got, want) << "in " << ::testing::PrintToString(std::string(c.bytes));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadNumbers,
    ::testing::Values(
        NumberCase{"5\r\n-7\r\n", {5, -7}},
        // blanks and empty lines before a number are skipped
        NumberCase{"  \r\n\r\n  42\r\n", {42}},
        // the rest of the line after the number is dropped
        NumberCase{"12 apples\r\n13\r\n", {12, 13}},
        NumberCase{"\t+3\r\n", {3}},
        // bare LF line ends read as well
        NumberCase{"1\n2\n", {1, 2}},
        // past the end every number is 0
        NumberCase{"9\r\n", {9, 0, 0}},
        NumberCase{"", {0}},
        NumberCase{"2147483647\r\n-2147483648\r\n", {2147483647, INT32_MIN}},
        // anything that is not a whole decimal fitting 32 bits is an error
        NumberCase{"abc\r\n", {std::nullopt}},
        NumberCase{"1.5\r\n", {std::nullopt}},
        NumberCase{"12x\r\n", {std::nullopt}},
        NumberCase{"-\r\n", {std::nullopt}},
        NumberCase{"2147483648\r\n", {std::nullopt}},
        NumberCase{"99999999999999999999\r\n", {std::nullopt}}));

TEST(TextReader, StringIsTheRestOfTheLineAndReportsItsLine) {
    std::string bytes = toCp932("名前 スペース付き\r\n\r\n7\r\n");
    TextReader r(bytes);
    EXPECT_EQ(r.readString(), "名前 スペース付き");
    EXPECT_EQ(r.lastLine(), 1);
    EXPECT_EQ(r.readString(), "");
    EXPECT_EQ(r.readNumber(), 7);
    EXPECT_EQ(r.lastLine(), 3);
    EXPECT_EQ(r.readString(), "");  // past the end
}

TEST(TextReader, NumberAfterStringOnSameLineLayout) {
    // A number followed by a string: the number's line is consumed whole.
    TextReader r("5 junk\r\ntext\r\n");
    EXPECT_EQ(r.readNumber(), 5);
    EXPECT_EQ(r.readString(), "text");
}

TEST(TextWriter, WritesCp932WithCrLf) {
    TextWriter w;
    w.number(-1);
    w.line("訓練生～");
    EXPECT_EQ(w.bytes(), "-1\r\n" + toCp932("訓練生～") + "\r\n");
    EXPECT_EQ(fromCp932(toCp932("訓練生～")), "訓練生～");
}

TEST(Cp932, LengthCountsFullWidthAsTwo) {
    EXPECT_EQ(cp932Length("ａｂｃd"), 7u);
    EXPECT_EQ(cp932Length("ｶﾀｶﾅ"), 4u);  // half-width katakana: one byte each
    EXPECT_EQ(cp932Length("～"), 2u);
    EXPECT_FALSE(toCp932Strict("\xF0\x9F\x98\x80").has_value());  // an emoji has no CP932 form
}

}  // namespace
}  // namespace kolmar
