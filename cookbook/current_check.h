// Whether a command on the current recipe (change, delete, print) has one to work on: the
// one rule the editing and printing commands share.
#pragma once

#include <cstdint>
#include <string>

namespace timyanka::cookbook {

// Nothing happens while the list is empty, an empty base is reported, otherwise the recipe
// of the current row is worked on.
enum class CurrentCheck { NothingListed, EmptyBase, Ready };

CurrentCheck CheckCurrent(int32_t spisokCount, int32_t receptCount);

// The message for an empty base (UTF-8).
std::string EmptyBaseMessage();

} // namespace timyanka::cookbook
