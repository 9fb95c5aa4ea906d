// Cooking times as schema.org gives them, ISO 8601 durations such as PT1H20M, counted in
// minutes and written as a cook reads them: "1 ч 20 мин".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace timyanka::webimport {

// The duration in whole minutes (seconds rounded to the nearest minute; days and weeks as
// 24 and 168 hours). Nothing for a text that is not a duration of days, hours, minutes and
// seconds, or one longer than 100 years. Years and months are refused: their length varies.
std::optional<int64_t> DurationMinutes(std::string_view iso);

// "1 ч 20 мин", "2 ч", "40 мин" (UTF-8); empty for no time at all.
std::string MinutesText(int64_t minutes);

} // namespace timyanka::webimport
