// The limits a recipe's text meets in the base: a name the editor's field can hold and
// lines no longer than a base file stores.
#pragma once

#include "base/recept.h"

#include <cstddef>
#include <string>

namespace timyanka::webimport {

// The name cut to at most `maxChars` characters (Windows-1251: bytes) at its last blank
// within the limit, or at the limit when it has no blank there.
std::string CutName(std::string name, std::size_t maxChars);

// Appends the line; one longer than base::kMaxStoredString becomes several, each split after
// its last blank within the limit (the blank itself goes), or at the limit when there is
// none.
void AppendStoredLine(base::Lines& lines, std::string line);

} // namespace timyanka::webimport
