// A bound on how deep a page's elements nest, found by a quick scan of its tags before the
// HTML parser builds the page. The parser's time grows with the depth of the open elements
// at every tag (ten megabytes of unclosed <div> would keep it busy for hours), so a page that
// nests deeper than any real page is not parsed at all.
#pragma once

#include <cstddef>
#include <string_view>

namespace timyanka::webimport {

// Real pages nest a few dozen levels; the parser stays linear far beyond that.
inline constexpr std::size_t kMaxHtmlNesting = 1024;

// Whether the page's elements, as far as the scan can tell, nest no deeper than the bound.
// The scan errs towards depth: an end tag closes only an element open near the top, and
// "<div/>" counts as open, as the parser takes it; void elements (<br>, <img> ...) and the
// elements a sibling of their name closes (<p>, <li>, <td> ...) do not add up.
bool NestingWithinBound(std::string_view html, std::size_t bound = kMaxHtmlNesting);

} // namespace timyanka::webimport
