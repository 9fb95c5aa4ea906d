/*
 * Scans a page's tags without building it, keeping a stack of the names of open elements to tell
 * whether that stack ever grows past the bound. NestingWithinBound finds each '<', skips comments,
 * doctypes and stray '<', reads the tag name, finds the tag's closing '>' past quoted attribute
 * values, and hands start tags to Scanner::Start and end tags to Scanner::End. The stack holds
 * string_views into the page, so the page must outlive the scan. After a raw text element's start
 * tag the scan jumps to its end tag, so markup inside a script or style is not counted, and a page
 * cut off mid-tag or mid-comment ends the scan with true.
 */
#include "webimport/html_nesting.h"

#include <algorithm>
#include <array>
#include <vector>

namespace timyanka::webimport {
namespace {

// How far below the top an end tag looks for its element, and a start tag for an open
// element of its name that it closes.
constexpr std::size_t kEndTagReach = 64;
// The sibling rule looks only eight levels down: in "<li><div><li>" the second li closes the
// first, but an li buried deeper stays open and counts, so the error goes towards depth.
constexpr std::size_t kSiblingReach = 8;

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only A to Z are folded; any other byte, UTF-8 included, must match exactly, and names of
// different lengths never match.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

template <std::size_t N>
bool OneOf(std::string_view name, const std::array<std::string_view, N>& list) {
    for (std::string_view n : list) {
        if (SameName(name, n)) {
            return true;
        }
    }
    return false;
}

// These never enter the stack: Start returns before pushing them.
constexpr std::array<std::string_view, 17> kVoid = {
    "area",  "base",   "basefont", "bgsound", "br",    "col",    "embed", "hr", "img",
    "input", "keygen", "link",     "meta",    "param", "source", "track", "wbr"};

// Elements that an element of the same name closes (as a new <li> ends the one before).
constexpr std::array<std::string_view, 13> kClosedBySibling = {
    "p", "li", "dt", "dd", "option", "optgroup", "tr", "td", "th", "a", "button", "rt", "rp"};

// Elements whose content is text up to their end tag.
constexpr std::array<std::string_view, 8> kRawText = {"script", "style",  "textarea", "title",
                                                      "xmp",    "iframe", "noembed",  "noframes"};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The position of the '>' that ends the tag begun before `pos`, skipping quoted attribute
// values; npos when the page ends first.
std::size_t TagEnd(std::string_view html, std::size_t pos) {
    // A quote opens a value only right after '=' and any blanks, so in `<a title="x>y">` the first
    // '>' is skipped; a quote anywhere else is an ordinary byte.
    while (pos < html.size()) {
        const char c = html[pos];
        if (c == '>') {
            return pos;
        }
        ++pos;
        if (c != '=') {
            continue;
        }
        while (pos < html.size() && IsSpace(html[pos])) {
            ++pos;
        }
        if (pos < html.size() && (html[pos] == '"' || html[pos] == '\'')) {
            const std::size_t close = html.find(html[pos], pos + 1);
            // An unclosed quote means the page ends inside the tag; npos tells the caller to stop.
            if (close == std::string_view::npos) {
                return close;
            }
            pos = close + 1;
        }
    }
    return std::string_view::npos;
}

// Where the end tag "</name" of a raw text element begins, letter case ignored.
std::size_t RawTextEnd(std::string_view html, std::size_t pos, std::string_view name) {
    // Near the end of the page the candidate may be shorter than the name, and SameName then fails
    // on its size; the '<' found is returned so that the main loop reads the end tag next and pops
    // the element.
    while ((pos = html.find("</", pos)) != std::string_view::npos) {
        const std::string_view candidate = html.substr(pos + 2, name.size());
        if (SameName(candidate, name)) {
            return pos;
        }
        pos += 2;
    }
    return pos;
}

class Scanner {
public:
    explicit Scanner(std::size_t bound) : bound_(bound) {}

    void End(std::string_view name) {
        // An end tag closes its element only among the top 64 entries; a stray end tag with no
        // match that near changes nothing, so it cannot unwind the whole stack.
        const std::size_t reach = std::min(open_.size(), kEndTagReach);
        for (std::size_t i = 1; i <= reach; ++i) {
            if (SameName(open_[open_.size() - i], name)) {
                // Drops the match and everything above it, as closing an element closes all those
                // opened inside it.
                open_.resize(open_.size() - i);
                return;
            }
        }
    }

    // False when the page nests too deep.
    bool Start(std::string_view name) {
        if (OneOf(name, kVoid)) {
            return true;
        }
        if (OneOf(name, kClosedBySibling)) {
            const std::size_t reach = std::min(open_.size(), kSiblingReach);
            for (std::size_t i = 1; i <= reach; ++i) {
                if (SameName(open_[open_.size() - i], name)) {
                    open_.resize(open_.size() - i);
                    break;
                }
            }
        }
        open_.push_back(name);
        // Checked after the push, so with the bound 1024 the 1025th open element fails.
        return open_.size() <= bound_;
    }

private:
    std::size_t bound_;
    std::vector<std::string_view> open_;
};

} // namespace

bool NestingWithinBound(std::string_view html, std::size_t bound) {
    Scanner scanner(bound);
    std::size_t pos = 0;
    while ((pos = html.find('<', pos)) != std::string_view::npos) {
        const std::string_view rest = html.substr(pos);
        // A comment with no end turns the rest of the page into comment, with nothing more to
        // count.
        if (rest.substr(0, 4) == "<!--") {
            pos = html.find("-->", pos + 4);
            if (pos == std::string_view::npos) {
                return true;
            }
            pos += 3;
            continue;
        }
        const bool end = rest.size() > 1 && rest[1] == '/';
        const std::size_t nameStart = pos + (end ? 2 : 1);
        // For "</" followed by no letter both bytes are skipped; a '<' at the very end moves pos
        // to the size, and the next find gives npos.
        if (nameStart >= html.size() || !IsAsciiLetter(html[nameStart])) {
            // "<!DOCTYPE ...>", "<?...>", or a '<' of text.
            pos = nameStart;
            continue;
        }
        std::size_t nameEnd = nameStart;
        // The name stops at '/', so "<div/>" reads as "div" and opens it.
        while (nameEnd < html.size() && !IsSpace(html[nameEnd]) && html[nameEnd] != '/' &&
               html[nameEnd] != '>') {
            ++nameEnd;
        }
        const std::string_view name = html.substr(nameStart, nameEnd - nameStart);
        const std::size_t tagEnd = TagEnd(html, nameEnd);
        if (tagEnd == std::string_view::npos) {
            return true;
        }
        pos = tagEnd + 1;
        if (end) {
            scanner.End(name);
            continue;
        }
        if (!scanner.Start(name)) {
            return false;
        }
        // Everything after <plaintext> is text, so no further tag can nest; the element has
        // already been counted.
        if (SameName(name, "plaintext")) {
            return true;
        }
        if (OneOf(name, kRawText)) {
            // Leaves pos on "</name", whose end tag the next round reads and closes.
            pos = RawTextEnd(html, pos, name);
            if (pos == std::string_view::npos) {
                return true;
            }
        }
    }
    return true;
}

} // namespace timyanka::webimport
