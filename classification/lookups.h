// The look-ups over the classification tables: name to code, code to name, and which classes
// have sub-classes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>

namespace timyanka::classification {

// The first class index with sub-classes of its own; the classes from here to the one before
// the recommendations have them.
inline constexpr int32_t kFirstSubClassed = 2;

namespace detail {

// How many of the first `count` entries the table really holds.
template <typename Table> std::size_t UsedEntries(const Table& table, int32_t count) {
    return std::min<std::size_t>(static_cast<std::size_t>(std::max<int32_t>(count, 0)),
                                 std::size(table));
}

} // namespace detail

// Name to code over the first `count` entries: the first entry whose name equals `name`,
// byte for byte, gives its code; nothing when no entry has the name.
template <typename Table>
std::optional<int32_t> FirstCodeOf(const Table& table, int32_t count, const std::string& name) {
    const std::size_t used = detail::UsedEntries(table, count);
    for (std::size_t i = 0; i < used; ++i) {
        if (table[i].Name == name) {
            return table[i].Code;
        }
    }
    return std::nullopt;
}

// Code to name over the first `count` entries: the last entry with the code wins; nothing
// when no entry has the code.
template <typename Table>
std::optional<std::string> LastNameOf(const Table& table, int32_t count, int32_t code) {
    const std::size_t used = detail::UsedEntries(table, count);
    std::optional<std::string> name;
    for (std::size_t i = 0; i < used; ++i) {
        if (table[i].Code == code) {
            name = table[i].Name;
        }
    }
    return name;
}

// Whether the class with this index has sub-classes (the classes 2 to 16).
bool HasSubClasses(int32_t classIndex);

} // namespace timyanka::classification
