// Names and lines fitted to the base: cut or split at a blank within the limit.
#include "webimport/stored_lines.h"

#include "base/base_file.h"

#include <gtest/gtest.h>

namespace timyanka::webimport {
namespace {

std::string X(std::size_t n) {
    return std::string(n, 'x');
}

TEST(CutNameTest, CutsAtLastBlankWithinLimit) {
    EXPECT_EQ(CutName(X(5) + " " + X(5), 11), X(5) + " " + X(5));
    EXPECT_EQ(CutName(X(5) + " " + X(5), 10), X(5));
    EXPECT_EQ(CutName(X(5) + " " + X(4) + " y", 10), X(5) + " " + X(4)); // blank at the limit
    EXPECT_EQ(CutName(X(12), 10), X(10));
    EXPECT_EQ(CutName(" " + X(12), 10), " " + X(9)); // a blank at the start is no cut point
}

TEST(AppendStoredLineTest, SplitsLongLinesIntoStoredOnes) {
    const std::size_t max = base::kMaxStoredString;
    struct Case {
        std::string line;
        base::Lines want;
    };
    const Case cases[] = {
        {X(max), {X(max)}},
        {X(max) + " " + X(3), {X(max), X(3)}},
        {X(100) + " " + X(200), {X(100), X(200)}},
        {X(100) + " " + X(100) + " " + X(100), {X(100) + " " + X(100), X(100)}},
        {X(max + 1), {X(max), X(1)}},
        {X(3 * max + 2), {X(max), X(max), X(max), X(2)}},
    };
    for (const Case& c : cases) {
        base::Lines lines = {"before"};
        AppendStoredLine(lines, c.line);
        base::Lines want = {"before"};
        want.insert(want.end(), c.want.begin(), c.want.end());
        EXPECT_EQ(lines, want) << c.line.size();
    }
}

} // namespace
} // namespace timyanka::webimport
