// The text of a page's values as a reader sees it. JSON-LD texts may hold markup and
// character references, which the HTML parser reads; microdata values are text already.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace timyanka::webimport {

// How a source writes its texts.
enum class TextForm {
    Markup, // JSON-LD: tags and character references ("&nbsp;") to be read
    Plain,  // microdata: the page's text, references decoded and tags gone
};

// Decodes the values of one page. A text with tags is read whole as an HTML fragment; one
// with character references alone keeps its text and has each reference read by the parser
// on its own, once per page: pages repeat the same few ("&nbsp;", "&quot;") thousands of
// times, and the parser's cost grows with the length of what it reads.
class ValueDecoder {
public:
    std::string Text(std::string_view value, TextForm form);

private:
    // A reference ("&amp;", "&#8212;", "&frac12") as the parser reads it in text.
    const std::string& Reference(std::string_view reference);

    std::unordered_map<std::string, std::string> references_;
    std::string scratch_; // a reference decoded when the memory above is full
};

} // namespace timyanka::webimport
