#include "webimport/plain_text.h"

#include "text/cp1251.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>

namespace timyanka::webimport {
namespace {

// The upper half of Windows-1251 by code point, for the reverse look-up.
struct HighTable {
    std::array<std::pair<char32_t, unsigned char>, 128> byCodePoint{};
    HighTable() {
        for (int b = 0; b < 128; ++b) {
            const auto byte = static_cast<unsigned char>(0x80 + b);
            byCodePoint[static_cast<std::size_t>(b)] = {text::Cp1251ToUnicode(byte), byte};
        }
        std::sort(byCodePoint.begin(), byCodePoint.end());
    }
};

std::optional<char> Cp1251Byte(char32_t cp) {
    if (cp < 0x80) {
        return static_cast<char>(cp);
    }
    // А..я, most of a Russian page, lie in one run.
    if (cp >= 0x0410 && cp <= 0x044F) {
        return static_cast<char>(0xC0 + (cp - 0x0410));
    }
    static const HighTable table;
    const auto it = std::lower_bound(table.byCodePoint.begin(), table.byCodePoint.end(),
                                     std::pair<char32_t, unsigned char>{cp, 0});
    if (it == table.byCodePoint.end() || it->first != cp) {
        return std::nullopt;
    }
    return static_cast<char>(it->second);
}

bool IsLineBreak(char32_t cp) {
    return cp == '\n' || cp == '\r' || cp == 0x2028 || cp == 0x2029;
}

// White space that Windows-1251 holds or that is plain ASCII: made a blank without counting.
bool IsPlainSpace(char32_t cp) {
    return cp == ' ' || cp == '\t' || cp == '\f' || cp == '\v' || cp == 0x85 || cp == 0xA0;
}

// Spaces of other widths: a blank, counted as replaced.
bool IsOtherSpace(char32_t cp) {
    return (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F || cp == 0x205F || cp == 0x3000;
}

// The plain form of a character the code page lacks; empty when it has none.
std::string_view PlainForm(char32_t cp) {
    switch (cp) {
    case 0x00BC:
        return "1/4";
    case 0x00BD:
        return "1/2";
    case 0x00BE:
        return "3/4";
    case 0x2150:
        return "1/7";
    case 0x2151:
        return "1/9";
    case 0x2152:
        return "1/10";
    case 0x2153:
        return "1/3";
    case 0x2154:
        return "2/3";
    case 0x2155:
        return "1/5";
    case 0x2156:
        return "2/5";
    case 0x2157:
        return "3/5";
    case 0x2158:
        return "4/5";
    case 0x2159:
        return "1/6";
    case 0x215A:
        return "5/6";
    case 0x215B:
        return "1/8";
    case 0x215C:
        return "3/8";
    case 0x215D:
        return "5/8";
    case 0x215E:
        return "7/8";
    case 0x2044: // fraction slash
    case 0x2215: // division slash
        return "/";
    case 0x00D7: // multiplication sign
        return "x";
    case 0x2010: // hyphen
    case 0x2011: // non-breaking hyphen
    case 0x2012: // figure dash
    case 0x2212: // minus sign
        return "-";
    default:
        return {};
    }
}

bool IsVulgarFraction(char32_t cp) {
    return (cp >= 0x00BC && cp <= 0x00BE) || (cp >= 0x2150 && cp <= 0x215E);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Builds one line of Windows-1251 text: blanks only between words, one at a time.
class LineBuilder {
public:
    // `expected`: about how long the line will be (Windows-1251 takes no more bytes than UTF-8).
    LineBuilder(CharCounts& counts, std::size_t expected) : counts_(counts) {
        line_.reserve(expected);
    }

    void Space() { pendingBlank_ = !line_.empty(); }

    void Append(std::string_view cp1251) {
        if (pendingBlank_) {
            line_.push_back(' ');
            pendingBlank_ = false;
        }
        line_.append(cp1251);
    }

    void Add(char32_t cp) {
        if (IsPlainSpace(cp) || IsLineBreak(cp)) {
            Space();
            return;
        }
        if (IsOtherSpace(cp)) {
            ++counts_.replaced;
            Space();
            return;
        }
        // Control characters would end a stored string early or show as boxes.
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {
            ++counts_.dropped;
            return;
        }
        if (const std::optional<char> byte = Cp1251Byte(cp)) {
            Append(std::string_view(&*byte, 1));
            return;
        }
        const std::string_view plain = PlainForm(cp);
        if (plain.empty()) {
            ++counts_.dropped;
            return;
        }
        ++counts_.replaced;
        // "1½" would read as eleven halves: the fraction stands apart from the whole number.
        if (IsVulgarFraction(cp) && !pendingBlank_ && !line_.empty() && IsDigit(line_.back())) {
            pendingBlank_ = true;
        }
        Append(plain);
    }

    std::string Take() {
        pendingBlank_ = false;
        std::string line = std::move(line_);
        line_.clear();
        return line;
    }
    bool Empty() const { return line_.empty(); }

private:
    CharCounts& counts_;
    std::string line_;
    bool pendingBlank_ = false;
};

// Calls `each` with every code point of the text; a byte that is not UTF-8 is counted as
// dropped and skipped.
template <typename Each>
void ForEachCodePoint(std::string_view utf8, CharCounts& counts, Each&& each) {
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp = 0;
        const std::size_t len = text::DecodeUtf8(utf8, pos, cp);
        if (len == 0) {
            ++counts.dropped;
            ++pos;
            continue;
        }
        each(cp);
        pos += len;
    }
}

} // namespace

std::string ToLine(std::string_view utf8, CharCounts& counts) {
    LineBuilder line(counts, utf8.size());
    ForEachCodePoint(utf8, counts, [&](char32_t cp) { line.Add(cp); });
    return line.Take();
}

std::vector<std::string> ToLines(std::string_view utf8, CharCounts& counts) {
    std::vector<std::string> lines;
    LineBuilder line(counts, 0);
    ForEachCodePoint(utf8, counts, [&](char32_t cp) {
        if (IsLineBreak(cp)) {
            if (!line.Empty()) {
                lines.push_back(line.Take());
            }
            line.Take();
            return;
        }
        line.Add(cp);
    });
    if (!line.Empty()) {
        lines.push_back(line.Take());
    }
    return lines;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Markup is ASCII, and the most of a page: eight bytes at a time.
        if (text.size() - pos >= 8) {
            uint64_t word = 0;
            std::memcpy(&word, text.data() + pos, sizeof word);
            if ((word & 0x8080808080808080ULL) == 0) {
                pos += 8;
                continue;
            }
        }
        const auto b = static_cast<unsigned char>(text[pos]);
        if (b < 0x80) {
            ++pos;
            continue;
        }
        // Cyrillic letters are two bytes.
        if (b >= 0xC2 && b <= 0xDF && pos + 1 < text.size() &&
            (static_cast<unsigned char>(text[pos + 1]) & 0xC0) == 0x80) {
            pos += 2;
            continue;
        }
        char32_t cp = 0;
        const std::size_t len = text::DecodeUtf8(text, pos, cp);
        if (len == 0) {
            return false;
        }
        pos += len;
    }
    return true;
}

std::string ReplaceInvalidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = 0;
        const std::size_t len = text::DecodeUtf8(text, pos, cp);
        if (len == 0) {
            out += "\xEF\xBF\xBD"; // U+FFFD
            ++pos;
            continue;
        }
        out.append(text.substr(pos, len));
        pos += len;
    }
    return out;
}

} // namespace timyanka::webimport
