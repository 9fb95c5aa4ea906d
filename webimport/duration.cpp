#include "webimport/duration.h"

namespace timyanka::webimport {
namespace {

constexpr int64_t kMaxSeconds = int64_t{100} * 366 * 24 * 3600;

// A number of a duration: digits with an optional fraction ("1", "1.5", "1,5").
struct Amount {
    int64_t whole = 0;
    int64_t fraction = 0;    // the digits after the separator, at most six of them
    int64_t denominator = 1; // 10 to the power of their count
};

// Reads an amount at s[pos]; false for no digits or a whole part past the limit.
bool ReadAmount(std::string_view s, std::size_t& pos, Amount& a) {
    const std::size_t start = pos;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
        a.whole = a.whole * 10 + (s[pos] - '0');
        if (a.whole > kMaxSeconds) {
            return false;
        }
        ++pos;
    }
    if (pos == start) {
        return false;
    }
    if (pos < s.size() && (s[pos] == '.' || s[pos] == ',')) {
        ++pos;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
            // Finer than a millionth of the unit means nothing in a kitchen.
            if (a.denominator < 1000000) {
                a.fraction = a.fraction * 10 + (s[pos] - '0');
                a.denominator *= 10;
            }
            ++pos;
        }
    }
    return true;
}

// The seconds of a unit letter; 0 for years, months and anything else.
int64_t UnitSeconds(char unit, bool inTime) {
    if (inTime) {
        switch (unit) {
        case 'H':
            return 3600;
        case 'M':
            return 60;
        case 'S':
            return 1;
        default:
            return 0;
        }
    }
    switch (unit) {
    case 'W':
        return 7 * 24 * 3600;
    case 'D':
        return 24 * 3600;
    default:
        return 0;
    }
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

std::optional<int64_t> DurationMinutes(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    if (s.empty() || Upper(s[0]) != 'P') {
        return std::nullopt;
    }
    std::size_t pos = 1;
    bool inTime = false;
    bool any = false;
    int64_t total = 0;
    while (pos < s.size()) {
        if (Upper(s[pos]) == 'T' && !inTime) {
            inTime = true;
            ++pos;
            continue;
        }
        Amount a;
        if (!ReadAmount(s, pos, a) || pos >= s.size()) {
            return std::nullopt;
        }
        const int64_t unit = UnitSeconds(Upper(s[pos]), inTime);
        if (unit == 0) {
            return std::nullopt;
        }
        ++pos;
        // Checked before multiplying: the whole part alone may be up to the limit.
        if (a.whole > kMaxSeconds / unit) {
            return std::nullopt;
        }
        total += a.whole * unit + a.fraction * unit / a.denominator;
        if (total > kMaxSeconds) {
            return std::nullopt;
        }
        any = true;
    }
    if (!any) {
        return std::nullopt;
    }
    return (total + 30) / 60;
}

std::string MinutesText(int64_t minutes) {
    if (minutes <= 0) {
        return {};
    }
    const int64_t hours = minutes / 60;
    const int64_t rest = minutes % 60;
    std::string out;
    if (hours > 0) {
        out = std::to_string(hours) + " ч";
    }
    if (rest > 0) {
        if (!out.empty()) {
            out += ' ';
        }
        out += std::to_string(rest) + " мин";
    }
    return out;
}

} // namespace timyanka::webimport
