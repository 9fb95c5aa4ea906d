// Finding a word in Windows-1251 text without regard to case, by the program's one lower-casing
// (LowerTable): the text is searched as it stands, never lower-cased into a copy first.
#pragma once

#include <array>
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
    // The bytes that lower-case to the word's first and last byte, the second repeating the
    // first where one byte only does; `blocks_` is false when some byte has more than two,
    // which the table of the code page never gives, and the search then goes a byte at a time.
    std::array<char, 2> first_{};
    std::array<char, 2> last_{};
    bool blocks_ = false;
};

} // namespace timyanka::text
