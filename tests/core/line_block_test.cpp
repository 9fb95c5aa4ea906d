// A field's lines in one block: the lines come back as they went in, and two fields are equal
// only when their lines are, not merely their joined text.
#include "base/line_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

using timyanka::base::LineBlock;
using timyanka::base::Lines;

TEST(LineBlock, KeepsEveryLineWithEmptyOnesAndDuplicates) {
    const Lines lines = {"", "мука", "", "мука", std::string("a\0b", 3), ""};
    const LineBlock block(lines);
    ASSERT_EQ(block.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(block[i], lines[i]) << i;
    }
    EXPECT_EQ(block.ToLines(), lines);
    EXPECT_EQ(block.Joined(), std::string("мукамукаa\0b", 19));
    EXPECT_EQ(block.front(), "");
    EXPECT_EQ(block.back(), "");
    EXPECT_TRUE(std::equal(block.begin(), block.end(), lines.begin(), lines.end()));
    EXPECT_EQ(block.end() - block.begin(), 6);
}

TEST(LineBlock, EqualityComparesLinesNotTheirJoinedText) {
    EXPECT_EQ(LineBlock({"ab", "c"}), LineBlock(Lines{"ab", "c"}));
    EXPECT_NE(LineBlock({"ab", "c"}), LineBlock({"a", "bc"}));
    EXPECT_NE(LineBlock({"abc"}), LineBlock({"abc", ""}));
    EXPECT_NE(LineBlock({""}), LineBlock());
    EXPECT_TRUE(LineBlock().empty());
    EXPECT_FALSE(LineBlock({""}).empty());
}

TEST(LineBlock, GrowsAndIsFilledAgainAfterClear) {
    LineBlock block;
    block.push_back("соль");
    block.push_back("");
    block.push_back("перец");
    EXPECT_EQ(block, LineBlock({"соль", "", "перец"}));

    block.clear();
    EXPECT_TRUE(block.empty());
    EXPECT_EQ(block.Joined(), "");

    // Cleared, it is filled again in the room it kept, as loading fills one field after another.
    for (const char* line : {"abc", "", "de"}) {
        block.push_back(line);
    }
    EXPECT_EQ(block, LineBlock({"abc", "", "de"}));
    EXPECT_EQ(LineBlock(block), LineBlock({"abc", "", "de"}));
}

// Copies are whole and apart, a moved-from field is empty, and a line of the block itself can
// be added to it while the block grows.
TEST(LineBlock, CopiesMovesAndAddsItsOwnLines) {
    LineBlock a({"мука", "", "соль"});
    LineBlock copy = a;
    copy.push_back("вода");
    EXPECT_EQ(a, LineBlock({"мука", "", "соль"}));
    EXPECT_EQ(copy, LineBlock({"мука", "", "соль", "вода"}));

    LineBlock moved = std::move(copy);
    EXPECT_TRUE(copy.empty()); // NOLINT(bugprone-use-after-move): promised empty
    EXPECT_EQ(moved.size(), 4u);

    for (int i = 0; i < 40; ++i) {
        a.push_back(a[0]);
    }
    ASSERT_EQ(a.size(), 43u);
    for (std::size_t i = 3; i < a.size(); ++i) {
        ASSERT_EQ(a[i], "мука") << i;
    }
    const LineBlock& same = a;
    a = same;
    EXPECT_EQ(a.size(), 43u);
}
