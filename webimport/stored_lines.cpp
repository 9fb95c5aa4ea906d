#include "webimport/stored_lines.h"

#include "base/base_file.h"

#include <string_view>
#include <utility>

namespace timyanka::webimport {
namespace {

struct Cut {
    std::size_t length; // of the first piece
    std::size_t rest;   // where the rest begins
};

// Where to end the first piece of a text longer than `limit`: at its last blank within the
// limit (the blank goes with neither piece), else at the limit.
Cut CutPoint(std::string_view text, std::size_t limit) {
    const std::size_t blank = text.substr(0, limit + 1).rfind(' ');
    if (blank == std::string_view::npos || blank == 0) {
        return {limit, limit};
    }
    return {blank, blank + 1};
}

} // namespace

std::string CutName(std::string name, std::size_t maxChars) {
    if (name.size() > maxChars) {
        name.resize(CutPoint(name, maxChars).length);
    }
    return name;
}

void AppendStoredLine(base::Lines& lines, std::string line) {
    const std::size_t limit = base::kMaxStoredString;
    if (line.size() <= limit) {
        lines.push_back(std::move(line));
        return;
    }
    std::string_view rest = line;
    while (rest.size() > limit) {
        const Cut cut = CutPoint(rest, limit);
        lines.emplace_back(rest.substr(0, cut.length));
        rest.remove_prefix(cut.rest);
    }
    lines.emplace_back(rest);
}

} // namespace timyanka::webimport
