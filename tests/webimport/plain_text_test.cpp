// The page's text to the program's text: white space, the characters Windows-1251 lacks,
// control characters and bytes that are not UTF-8.
#include "webimport/plain_text.h"

#include "../core/test_util.h"

#include <gtest/gtest.h>

#include <ostream>

namespace timyanka::testing {
namespace {

using webimport::CharCounts;

struct TextCase {
    const char* utf8;
    const char* line; // UTF-8 of the expected Windows-1251 line
    int32_t replaced;
    int32_t dropped;
};

std::ostream& operator<<(std::ostream& os, const TextCase& c) {
    return os << '"' << c.utf8 << '"';
}

class ToLineTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ToLineTest, ConvertsAndCounts) {
    const TextCase& c = GetParam();
    CharCounts counts;
    EXPECT_EQ(webimport::ToLine(c.utf8, counts), W(c.line)) << c.utf8;
    EXPECT_EQ(counts.replaced, c.replaced) << c.utf8;
    EXPECT_EQ(counts.dropped, c.dropped) << c.utf8;
}

const TextCase kLines[] = {
    {"  Борщ \t\n красный\r\n ", "Борщ красный", 0, 0},
    {"a\u00A0\u00A0b", "a b", 0, 0},                       // no-break spaces are white space
    {"100\u2009г\u202Fи\u2002\u200Aх", "100 г и х", 4, 0}, // other spaces: replaced, one blank
    {"\u2009x\u2009", "x", 2, 0},                          // counted though trimmed away
    {"1½ и ½, ¼ ¾ ⅓ ⅔ ⅛", "1 1/2 и 1/2, 1/4 3/4 1/3 2/3 1/8", 7, 0},
    {"3⁄4 20×30 −5 a‑b", "3/4 20x30 -5 a-b", 4, 0},
    {"«Ёлка» — №1… “да” „нет“ ‘x’ € ™ •", "«Ёлка» — №1… “да” „нет“ ‘x’ € ™ •", 0, 0},
    {"торт 🎂 и 😀😀", "торт и", 0, 3},
    {"a\x01"
     "b\x7F"
     "c\u0085d\u0098e",
     "abc de", 0, 3}, // NEL is white space
    {"中文 text", "text", 0, 2},
    {"\xC1\xEE\xF0\xF9 soup \xFF", "soup", 0, 5},
    {"\xE2\x82", "", 0, 2},       // a sequence cut short
    {"\xED\xA0\x80x", "x", 0, 3}, // a surrogate is no UTF-8 character
    {"", "", 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Lines, ToLineTest, ::testing::ValuesIn(kLines));

TEST(ToLinesTest, SplitsAtLineBreaksAndDropsEmptyPieces) {
    CharCounts counts;
    const std::vector<std::string> lines =
        webimport::ToLines(" раз \r\n\r\n два\u2028три\u2029\n  \n четыре ½\n", counts);
    EXPECT_EQ(lines, (std::vector<std::string>{W("раз"), W("два"), W("три"), W("четыре 1/2")}));
    EXPECT_EQ(counts.replaced, 1);
    EXPECT_EQ(counts.dropped, 0);
}

TEST(Utf8Test, InvalidBytesBecomeReplacementCharacters) {
    EXPECT_TRUE(webimport::IsValidUtf8("Борщ ½ 😀"));
    EXPECT_FALSE(webimport::IsValidUtf8("a\xC1"
                                        "b"));
    EXPECT_EQ(webimport::ReplaceInvalidUtf8("a\xC1\xEE"
                                            "b Щ"),
              "a\uFFFD\uFFFD"
              "b Щ");
    EXPECT_EQ(webimport::ReplaceInvalidUtf8("\xF0\x9F\x98"), "\uFFFD\uFFFD\uFFFD");
}

} // namespace
} // namespace timyanka::testing
