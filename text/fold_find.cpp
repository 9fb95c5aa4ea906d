#include "text/fold_find.h"

#include "text/cp1251.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace timyanka::text {
namespace {

// The bytes the table lower-cases to `to`, at most two (false when there are more).
bool BytesLoweringTo(unsigned char to, std::array<char, 2>& out) {
    const auto& lower = LowerTable();
    std::size_t found = 0;
    for (unsigned b = 0; b < 256; ++b) {
        if (lower[b] != to) {
            continue;
        }
        if (found == out.size()) {
            return false;
        }
        out[found++] = static_cast<char>(b);
    }
    if (found == 0) {
        // A byte the table maps elsewhere is no lower-cased byte: nothing lowers to it, so
        // two copies of a byte that never matches stand in for the empty set. Words are
        // lower-cased before they get here, so this only guards the invariant.
        return false;
    }
    if (found == 1) {
        out[1] = out[0];
    }
    return true;
}

} // namespace

FoldedWord::FoldedWord(std::string_view word) : lowered_(AnsiLowerCase(word)) {
    if (!lowered_.empty()) {
        blocks_ = BytesLoweringTo(static_cast<unsigned char>(lowered_.front()), first_) &&
                  BytesLoweringTo(static_cast<unsigned char>(lowered_.back()), last_);
    }
}

bool FoldedWord::SameFrom(const char* at, std::size_t from) const {
    const auto& lower = LowerTable();
    for (std::size_t k = from; k < lowered_.size(); ++k) {
        if (lower[static_cast<unsigned char>(at[k])] != static_cast<unsigned char>(lowered_[k])) {
            return false;
        }
    }
    return true;
}

bool FoldedWord::InByBytes(std::string_view hay) const {
    const std::size_t nl = lowered_.size();
    for (std::size_t at = 0; at + nl <= hay.size(); ++at) {
        if (SameFrom(hay.data() + at, 0)) {
            return true;
        }
    }
    return false;
}

// Most recipes hold none of the words, so the time goes into rejecting: sixteen positions at a
// time are tested for the bytes that can stand first and last in a match (a letter in either
// case), and only the rare candidates are compared whole. Loads never reach beyond `hay`.
bool FoldedWord::In(std::string_view hay) const {
    const std::size_t nl = lowered_.size();
    if (nl == 0) {
        return true;
    }
    if (nl > hay.size()) {
        return false;
    }
    if (!blocks_) {
        return InByBytes(hay);
    }
    const std::size_t positions = hay.size() - nl + 1;
    const char* h = hay.data();
#if defined(__SSE2__)
    if (positions >= 16) {
        const __m128i f0 = _mm_set1_epi8(first_[0]);
        const __m128i f1 = _mm_set1_epi8(first_[1]);
        const __m128i l0 = _mm_set1_epi8(last_[0]);
        const __m128i l1 = _mm_set1_epi8(last_[1]);
        const auto block = [&](std::size_t at) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + at));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + at + nl - 1));
            const __m128i firsts = _mm_or_si128(_mm_cmpeq_epi8(a, f0), _mm_cmpeq_epi8(a, f1));
            const __m128i lasts = _mm_or_si128(_mm_cmpeq_epi8(b, l0), _mm_cmpeq_epi8(b, l1));
            auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(firsts, lasts)));
            for (; mask != 0; mask &= mask - 1) {
                if (SameFrom(h + at + static_cast<std::size_t>(__builtin_ctz(mask)), 1)) {
                    return true;
                }
            }
            return false;
        };
        std::size_t at = 0;
        for (; at + 16 <= positions; at += 16) {
            if (block(at)) {
                return true;
            }
        }
        // The last block overlaps positions already rejected; testing them again is harmless.
        return at < positions && block(positions - 16);
    }
#endif
    const auto firstOk = [this](char c) { return c == first_[0] || c == first_[1]; };
    const auto lastOk = [this](char c) { return c == last_[0] || c == last_[1]; };
    for (std::size_t at = 0; at < positions; ++at) {
        if (firstOk(h[at]) && lastOk(h[at + nl - 1]) && SameFrom(h + at, 1)) {
            return true;
        }
    }
    return false;
}

} // namespace timyanka::text
