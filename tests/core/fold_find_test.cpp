// Finding a word without regard to case, against the plain rule: both lower-cased, then found.
#include "text/fold_find.h"

#include "test_util.h"
#include "text/cp1251.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using timyanka::testing::W;
using timyanka::text::AnsiLowerCase;
using timyanka::text::FoldedWord;

namespace {

bool Plain(const std::string& word, const std::string& hay) {
    return AnsiLowerCase(hay).find(AnsiLowerCase(word)) != std::string::npos;
}

} // namespace

TEST(FoldedWord, Cases) {
    const struct {
        const char* word;
        const char* hay;
        bool found;
    } cases[] = {
        {"борщ", "БОРЩ УКРАИНСКИЙ", true},
        {"БОРЩ", "борщ", true},
        {"ёж", "ЁЖИКИ", true},
        {"еж", "ЁЖИКИ", false},
        {"soup", "Tomato SOUP", true},
        {"сол", "Фасоль", true},
        {"соль", "Фасол", false},
        {"", "что угодно", true},
        {"", "", true},
        {"а", "", false},
        {"длинное слово", "слово", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FoldedWord(W(c.word)).In(W(c.hay)), c.found) << c.word << " in " << c.hay;
    }
    EXPECT_EQ(FoldedWord(W("СуП")).Lowered(), W("суп"));
}

// Every pair of byte values as a word of one letter and a text of one, and the same pair as the
// first and last letters of a longer word at every place of a text that is read sixteen bytes
// at a time, the overlapping last block included.
TEST(FoldedWord, EveryByteValueAtEveryPlaceAgreesWithTheTable) {
    for (unsigned w = 0; w < 256; ++w) {
        const std::string word(1, static_cast<char>(w));
        const FoldedWord folded(word);
        for (unsigned h = 0; h < 256; ++h) {
            const std::string hay(1, static_cast<char>(h));
            ASSERT_EQ(folded.In(hay), Plain(word, hay)) << w << " in " << h;
        }
    }
    // The bytes that may stand for `b` in a match, and two that may not (mostly).
    const auto variants = [](unsigned b) {
        std::vector<char> out;
        for (unsigned h = 0; h < 256; ++h) {
            if (AnsiLowerCase(std::string(1, static_cast<char>(h))) ==
                AnsiLowerCase(std::string(1, static_cast<char>(b)))) {
                out.push_back(static_cast<char>(h));
            }
        }
        out.push_back(static_cast<char>((b + 1) & 0xFF));
        out.push_back(static_cast<char>(b ^ 0x20));
        return out;
    };
    const char filler = W("ж")[0];
    for (unsigned w = 0; w < 256; w += 3) {
        const std::string word = {static_cast<char>(w), 'q', static_cast<char>(255 - w)};
        const FoldedWord folded(word);
        for (const char first : variants(w)) {
            for (const char last : variants(255 - w)) {
                const std::string piece = {first, 'Q', last};
                for (std::size_t length = 3; length <= 40; ++length) {
                    for (std::size_t at = 0; at + 3 <= length; ++at) {
                        std::string hay(length, filler);
                        hay.replace(at, 3, piece);
                        ASSERT_EQ(folded.In(hay), Plain(word, hay))
                            << w << " at " << at << " of " << length;
                    }
                }
            }
        }
    }
}

// Random texts of letters in both cases and near-letters, with words taken from them and
// changed in one byte.
TEST(FoldedWord, RandomTextsAgreeWithThePlainRule) {
    std::mt19937 rng(4242);
    const std::string letters =
        W("аАбБёЁеЕяЯжЖ") + "aAzZ " + std::string("\xa0\xb8\xa8\xc0\xe0\xff\xdf", 7);
    const auto pick = [&rng](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    for (int round = 0; round < 20000; ++round) {
        std::string hay(pick(70), ' ');
        for (char& c : hay) {
            c = letters[pick(letters.size())];
        }
        std::string word;
        if (!hay.empty() && pick(2) == 0) {
            const std::size_t at = pick(hay.size());
            word = hay.substr(at, 1 + pick(hay.size() - at));
        } else {
            word.resize(1 + pick(5));
            for (char& c : word) {
                c = letters[pick(letters.size())];
            }
        }
        if (pick(3) == 0) {
            word[pick(word.size())] = letters[pick(letters.size())];
        }
        ASSERT_EQ(FoldedWord(word).In(hay), Plain(word, hay)) << "round " << round;
    }
}
