// Finding a word in Windows-1251 text without regard to case, by the program's one lower-casing
// (LowerTable): the text is searched as it stands, never lower-cased into a copy first.
#pragma once

#include <string>
#include <string_view>

namespace timyanka::text {

class FoldedWord {
public:
    // The word as typed; it is lower-cased here, once.
    explicit FoldedWord(std::string_view word);

    const std::string& Lowered() const { return lowered_; }

    // Whether the word occurs in `hay` once both are lower-cased. An empty word occurs in
    // every text.
    bool In(std::string_view hay) const;

private:
    // The bytes of `hay` from `at` on lower-case to the word's bytes from `from` on.
    bool SameFrom(const char* at, std::size_t from) const;
    bool InByBytes(std::string_view hay) const;

    std::string lowered_;
    // A cheap test that every byte lower-casing to the word's first (last) byte passes:
    // (b | mask) == value, the mask holding every bit in which those bytes differ. A few other
    // bytes pass too, and the whole comparison turns them away. `filters_` is false when no
    // byte lower-cases to one of them, and the search then goes a byte at a time.
    struct ByteFilter {
        char mask = 0;
        char value = 0;
        bool Passes(char b) const { return static_cast<char>(b | mask) == value; }
    };
    ByteFilter first_;
    ByteFilter last_;
    bool filters_ = false;
};

} // namespace timyanka::text
