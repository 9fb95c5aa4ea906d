// Cooking times: ISO 8601 durations to minutes, minutes to the words a cook reads.
#include "webimport/duration.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace timyanka::webimport {
namespace {

struct DurationCase {
    const char* iso;
    std::optional<int64_t> minutes;
};

std::ostream& operator<<(std::ostream& os, const DurationCase& c) {
    return os << '"' << c.iso << '"';
}

class DurationTest : public ::testing::TestWithParam<DurationCase> {};

TEST_P(DurationTest, CountsMinutes) {
    EXPECT_EQ(DurationMinutes(GetParam().iso), GetParam().minutes) << GetParam().iso;
}

const DurationCase kDurations[] = {
    {"PT1H20M", 80},
    {"PT2H", 120},
    {"PT40M", 40},
    {"PT90M", 90},
    {" pt1h5m ", 65},
    {"P1DT2H", 26 * 60},
    {"P1W", 7 * 24 * 60},
    {"PT1.5H", 90},
    {"PT0,25H", 15},
    {"PT90S", 2}, // seconds rounded to the nearest minute
    {"PT29S", 0},
    {"P0DT1H20M0S", 80},
    {"PT", std::nullopt},
    {"P", std::nullopt},
    {"1 час", std::nullopt},
    {"PT1H20", std::nullopt},
    {"P1M", std::nullopt}, // a month has no fixed length
    {"P1Y", std::nullopt},
    {"PTH", std::nullopt},
    {"PT1HT2M", std::nullopt},
    {"PT99999999999999999999H", std::nullopt},
    {"PT900000H", std::nullopt}, // past a hundred years
    {"", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Iso, DurationTest, ::testing::ValuesIn(kDurations));

TEST(MinutesTextTest, WritesHoursAndMinutes) {
    EXPECT_EQ(MinutesText(80), "1 ч 20 мин");
    EXPECT_EQ(MinutesText(120), "2 ч");
    EXPECT_EQ(MinutesText(40), "40 мин");
    EXPECT_EQ(MinutesText(26 * 60 + 1), "26 ч 1 мин");
    EXPECT_EQ(MinutesText(0), "");
}

} // namespace
} // namespace timyanka::webimport
