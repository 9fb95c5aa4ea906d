// A page's text made into the program's text: UTF-8 to Windows-1251, the typographic
// characters the code page lacks given a plain form (½ as 1/2) or dropped, and every run of
// white space made one blank.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace timyanka::webimport {

// What the conversion could not keep as it was, counted for the user.
struct CharCounts {
    int32_t replaced = 0; // given a plain form: ½ as 1/2, × as x, a thin space as a blank
    int32_t dropped = 0;  // left out: characters without a plain form, control characters,
                          // bytes that are not UTF-8
};

// One line: line breaks count as white space; the result has no blank at either end and
// never two blanks in a row. Windows-1251.
std::string ToLine(std::string_view utf8, CharCounts& counts);

// Lines: split at line breaks (LF, CR, U+2028, U+2029), each piece made a line as by
// ToLine; pieces left empty are dropped.
std::vector<std::string> ToLines(std::string_view utf8, CharCounts& counts);

// Whether the text is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

// The text with every byte that is not part of well-formed UTF-8 replaced by U+FFFD, which
// the conversion above then drops and counts: the HTML and JSON parsers see valid text, and
// a page in another encoding still gives what it has in ASCII.
std::string ReplaceInvalidUtf8(std::string_view text);

} // namespace timyanka::webimport
