// Escaping of texts written into HTML (the printed sheet, the schema.org export), so that a
// name or line holding &, < or > reads as written instead of as markup.
#pragma once

#include <string>
#include <string_view>

namespace timyanka::text {

// Appends `text` with & < > written as &amp; &lt; &gt;; every other byte is copied as it is
// (the text keeps its encoding, Windows-1251 or UTF-8 alike).
void AppendHtmlEscaped(std::string& out, std::string_view text);

} // namespace timyanka::text
