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
    // A cheap test that every byte lower-casing to `to` passes: (b | mask) == value, the mask
    // holding every bit in which those bytes differ. A few other bytes pass too, and the whole
    // comparison turns them away. A byte of a lower-cased word always has a byte lowering to
    // it (the one it came from), so the test is never empty.
    struct ByteFilter {
        explicit ByteFilter(unsigned char to = 0);
        char mask = 0;
        char value = 0;
        bool Passes(char b) const { return static_cast<char>(b | mask) == value; }
    };

    // The bytes of `hay` from `at` on lower-case to the word's bytes.
    bool SameAt(const char* at) const;

    std::string lowered_;
    ByteFilter first_; // for the word's first byte
    ByteFilter last_;  // for its last byte
};

} // namespace timyanka::text
