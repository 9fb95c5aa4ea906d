#include "text/fold_find.h"

#include "text/cp1251.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace timyanka::text {
FoldedWord::ByteFilter::ByteFilter(unsigned char to) {
    const auto& lower = LowerTable();
    bool any = false;
    unsigned char first = 0;
    unsigned char differing = 0;
    for (unsigned b = 0; b < 256; ++b) {
        if (lower[b] != to) {
            continue;
        }
        if (!any) {
            first = static_cast<unsigned char>(b);
            any = true;
        }
        differing = static_cast<unsigned char>(differing | (b ^ first));
    }
    mask = static_cast<char>(differing);
    value = static_cast<char>(first | differing);
}

FoldedWord::FoldedWord(std::string_view word) : lowered_(AnsiLowerCase(word)) {
    if (!lowered_.empty()) {
        first_ = ByteFilter(static_cast<unsigned char>(lowered_.front()));
        last_ = ByteFilter(static_cast<unsigned char>(lowered_.back()));
    }
}

bool FoldedWord::SameAt(const char* at) const {
    const auto& lower = LowerTable();
    for (std::size_t k = 0; k < lowered_.size(); ++k) {
        if (lower[static_cast<unsigned char>(at[k])] != static_cast<unsigned char>(lowered_[k])) {
            return false;
        }
    }
    return true;
}

// Most recipes hold none of the words, so the time goes into rejecting: sixteen positions at a
// time are tested for the bytes that can stand first and last in a match (a letter in either
// case, and a few others), and only the rare candidates are compared whole. Loads never reach
// beyond `hay`.
bool FoldedWord::In(std::string_view hay) const {
    const std::size_t nl = lowered_.size();
    if (nl == 0) {
        return true;
    }
    if (nl > hay.size()) {
        return false;
    }
    const std::size_t positions = hay.size() - nl + 1;
    const char* h = hay.data();
#if defined(__SSE2__)
    if (positions >= 16) {
        const __m128i fm = _mm_set1_epi8(first_.mask);
        const __m128i fv = _mm_set1_epi8(first_.value);
        const __m128i lm = _mm_set1_epi8(last_.mask);
        const __m128i lv = _mm_set1_epi8(last_.value);
        // The candidates among the sixteen positions from `at`, one bit each.
        const auto candidates = [&](std::size_t at) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + at));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + at + nl - 1));
            const __m128i firsts = _mm_cmpeq_epi8(_mm_or_si128(a, fm), fv);
            const __m128i lasts = _mm_cmpeq_epi8(_mm_or_si128(b, lm), lv);
            return _mm_and_si128(firsts, lasts);
        };
        const auto compared = [&](std::size_t at, __m128i found) {
            auto mask = static_cast<unsigned>(_mm_movemask_epi8(found));
            for (; mask != 0; mask &= mask - 1) {
                if (SameAt(h + at + static_cast<std::size_t>(__builtin_ctz(mask)))) {
                    return true;
                }
            }
            return false;
        };
        const auto block = [&](std::size_t at) { return compared(at, candidates(at)); };
        std::size_t at = 0;
        // Four blocks at a time with one test for all of them: candidates are rare.
        for (; at + 64 <= positions; at += 64) {
            const __m128i c0 = candidates(at);
            const __m128i c1 = candidates(at + 16);
            const __m128i c2 = candidates(at + 32);
            const __m128i c3 = candidates(at + 48);
            const __m128i any = _mm_or_si128(_mm_or_si128(c0, c1), _mm_or_si128(c2, c3));
            if (_mm_movemask_epi8(any) != 0 && (compared(at, c0) || compared(at + 16, c1) ||
                                                compared(at + 32, c2) || compared(at + 48, c3))) {
                return true;
            }
        }
        for (; at + 16 <= positions; at += 16) {
            if (block(at)) {
                return true;
            }
        }
        // The last block overlaps positions already rejected; testing them again is harmless.
        return at < positions && block(positions - 16);
    }
#endif
    for (std::size_t at = 0; at < positions; ++at) {
        if (first_.Passes(h[at]) && last_.Passes(h[at + nl - 1]) && SameAt(h + at)) {
            return true;
        }
    }
    return false;
}

} // namespace timyanka::text
