/*
 * Tests of Search, Matches and SearchQuery over recipes held in a ReceptStore. A query keeps its
 * non-empty words lowered together with a choice of fields; a recipe matches when one ticked
 * field, its lines joined without a separator, holds every word regardless of case, and Search
 * keeps the candidate ids that are in range and match, each once, in candidate order. Fixed cases
 * pin down the rule, an exhaustive scan checks each word at each position of a field, and a
 * randomized run compares the store's search with NaiveSearch after mixed store operations.
 */
#include "base/search.h"

#include "base/recept_store.h"
#include "test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace timyanka::base;
using timyanka::testing::W;
using timyanka::text::AnsiLowerCase;

namespace {

// Masks listed in the order name, ingredients, text, the order SearchFields takes in brace
// initialization here.
constexpr SearchFields kName{true, false, false};
constexpr SearchFields kIngr{false, true, false};
constexpr SearchFields kText{false, false, true};
constexpr SearchFields kNameIngr{true, true, false};
constexpr SearchFields kAll{true, true, true};
constexpr SearchFields kNone{false, false, false};

// L and R build test recipes from literal text, passing each piece through W; R leaves ingredients
// and text empty when they are not given.
Lines L(std::initializer_list<const char*> lines) {
    Lines out;
    for (const char* l : lines) {
        out.push_back(W(l));
    }
    return out;
}

TRecept R(const char* name, std::initializer_list<const char*> ingr = {},
          std::initializer_list<const char*> text = {}) {
    TRecept r;
    r.Name = W(name);
    r.Ingridient = L(ingr);
    r.Text = L(text);
    return r;
}

std::vector<std::string> Words(std::initializer_list<const char*> words) {
    std::vector<std::string> out;
    for (const char* w : words) {
        out.push_back(W(w));
    }
    return out;
}

// Ids 0 to n-1, every position of a store with n recipes, in order; n of 0 gives an empty list.
std::vector<int32_t> AllIds(int32_t n) {
    std::vector<int32_t> ids(static_cast<std::size_t>(n));
    std::iota(ids.begin(), ids.end(), 0);
    return ids;
}

// Searches every recipe of the store, so the result lists the matching ids in ascending order.
std::vector<int32_t> SearchAll(const ReceptStore& store, const std::vector<std::string>& words,
                               SearchFields fields) {
    return Search(store.Recepts(), AllIds(store.ReceptCount()), SearchQuery(words, fields));
}

// The rule written down as plainly as possible, to check the search against.
bool NaiveMatches(const TRecept& r, const std::vector<std::string>& words, SearchFields f) {
    // Empty words are dropped before lowering, and holdsAll answers false when none are left, so a
    // query of only empty words finds nothing.
    std::vector<std::string> lowered;
    for (const std::string& w : words) {
        if (!w.empty()) {
            lowered.push_back(AnsiLowerCase(w));
        }
    }
    const auto holdsAll = [&](const std::string& field) {
        if (lowered.empty()) {
            return false;
        }
        // The field is lowered with the same AnsiLowerCase as the words, and each word must be a
        // substring of this one field.
        const std::string h = AnsiLowerCase(field);
        return std::all_of(lowered.begin(), lowered.end(),
                           [&](const std::string& w) { return h.find(w) != std::string::npos; });
    };
    // Lines are concatenated with nothing between them, so a word may straddle two lines, as
    // "льпер" does across "соль" and "перец".
    const auto join = [](const LineBlock& lines) {
        std::string s;
        for (const std::string_view l : lines) {
            s += l;
        }
        return s;
    };
    // Each field is judged on its own: words split between the name and the text do not make a
    // match.
    return (f.name && holdsAll(r.Name)) || (f.ingredients && holdsAll(join(r.Ingridient))) ||
           (f.text && holdsAll(join(r.Text)));
}

std::vector<int32_t> NaiveSearch(const ReceptStore& store, const std::vector<int32_t>& candidates,
                                 const std::vector<std::string>& words, SearchFields f) {
    std::vector<int32_t> out;
    // Mirrors what Search is expected to do with candidates: ids outside 0 to count-1 are skipped,
    // an id already taken is skipped, and the order follows the candidates.
    for (const int32_t id : candidates) {
        if (id >= 0 && id < store.ReceptCount() &&
            std::find(out.begin(), out.end(), id) == out.end() &&
            NaiveMatches(store.Recept(id), words, f)) {
            out.push_back(id);
        }
    }
    return out;
}

// One fixed case: a description shown on failure, a single recipe, the query words and fields, and
// whether that recipe should be found.
struct Case {
    const char* what;
    TRecept recept;
    std::vector<std::string> words;
    SearchFields fields;
    bool found;
};

} // namespace

TEST(Search, MatchingRuleCases) {
    // Blanks in a word are kept, so " суп" misses a name that begins with Суп; ё and е stay
    // distinct while Ё lowers to ё; a blank word finds nothing in fields made only of empty lines.
    const Case cases[] = {
        {"capitals in the word", R("Борщ украинский"), Words({"БОРЩ"}), kName, true},
        {"inside a word", R("Фасоль с грибами"), Words({"сол"}), kName, true},
        {"leading blank kept", R("Суп гороховый"), Words({" суп"}), kName, false},
        {"name has one, text the other", R("Курица отварная", {"вода"}, {"Подать с рисом."}),
         Words({"курица", "рис"}), kAll, false},
        {"name has one, ingredients the other", R("Курица жареная", {"масло", "рис"}),
         Words({"курица", "рис"}), kNameIngr, false},
        {"ingredients hold both", R("Плов", {"курица", "рис"}), Words({"курица", "рис"}), kNameIngr,
         true},
        {"lines joined without separator", R("Салат", {"соль", "перец"}), Words({"льпер"}), kIngr,
         true},
        {"text lines joined too", R("Суп", {}, {"Варить", "час."}), Words({"тьчас"}), kText, true},
        {"no field ticked", R("Суп", {"суп"}, {"суп"}), Words({"суп"}), kNone, false},
        {"text only: word in the name", R("Суп", {"вода"}, {"Варить."}), Words({"суп"}), kText,
         false},
        {"text only: word in the ingredients", R("Щи", {"суп"}, {"Варить."}), Words({"суп"}), kText,
         false},
        {"text only: word in the text", R("Щи", {}, {"Варить СУП."}), Words({"суп"}), kText, true},
        {"ingredients only: word in the text", R("Щи", {"вода"}, {"суп"}), Words({"суп"}), kIngr,
         false},
        {"ingredients only: word in the name", R("Суп", {"вода"}), Words({"суп"}), kIngr, false},
        {"later field matches", R("Щи", {}, {"Суп"}), Words({"суп"}), kAll, true},
        {"capital Ё", R("Ёжики в тумане"), Words({"ёЖИК"}), kName, true},
        {"small ё against capital Ё word", R("ёлка"), Words({"ЁЛ"}), kName, true},
        {"е is not ё", R("Ёжики"), Words({"ежики"}), kName, false},
        {"Latin capitals in the recipe", R("Tomato SOUP"), Words({"soup"}), kName, true},
        {"Latin capitals in the word", R("tomato soup"), Words({"TOMATO"}), kName, true},
        {"five words", R("Салат из свёклы с чесноком и майонезом"),
         Words({"САЛАТ", "свёкл", "чеснок", "майонез", " из "}), kName, true},
        {"five words, last missing", R("Салат из свёклы с чесноком"),
         Words({"салат", "свёкл", "чеснок", " из ", "майонез"}), kName, false},
        {"empty fields", R("", {}, {}), Words({"а"}), kAll, false},
        {"empty lines only", R("", {"", ""}, {""}), Words({" "}), kAll, false},
    };
    // Each case goes into a fresh store as recipe 0, so a found recipe shows as {0}, and Matches
    // on that recipe must agree with Search.
    for (const Case& c : cases) {
        ReceptStore store(4);
        store.AppendRecept(c.recept, false);
        const std::vector<int32_t> expected =
            c.found ? std::vector<int32_t>{0} : std::vector<int32_t>{};
        EXPECT_EQ(SearchAll(store, c.words, c.fields), expected) << c.what;
        EXPECT_EQ(Matches(store.Recept(0), SearchQuery(c.words, c.fields)), c.found) << c.what;
    }
}

TEST(Search, AWordNeverSpansTwoRecipes) {
    ReceptStore store(4);
    // Recipe 0 ends in "сол" in every field and recipe 1 is "ь" throughout, so "соль" could only
    // match across the boundary between recipes.
    store.AppendRecept(R("Фасол", {"сол"}, {"сол"}), false);
    store.AppendRecept(R("ь", {"ь"}, {"ь"}), false);
    EXPECT_TRUE(SearchAll(store, Words({"соль"}), kAll).empty());
    EXPECT_EQ(SearchAll(store, Words({"ь"}), kAll), std::vector<int32_t>{1});
    EXPECT_EQ(SearchAll(store, Words({"сол"}), kText), std::vector<int32_t>{0});
}

// Words of every length at every position of fields long and short, and near misses that
// differ in the first or last letter only. The fields are in capitals, the words in small
// letters.
TEST(Search, FindsTheWordAtEveryPositionOfAField) {
    const std::string capitals = W("АБВГДЕЁЗИЙКЛМНОПРСТУФ");
    // The filler is a single char, the first of W("Ж"), and the capitals do not include Ж, so a
    // field holds no letter of a word except where the word is placed.
    const char filler = W("Ж")[0];
    for (std::size_t len = 2; len <= 70; ++len) {
        for (std::size_t wl = 2; wl <= std::min(len, capitals.size()); ++wl) {
            const std::string hit = capitals.substr(0, wl);
            std::string lastMissed = hit;
            lastMissed.back() = filler;
            std::string firstMissed = hit;
            firstMissed.front() = filler;
            // Besides the word, found, two near misses are tried with the last or the first letter
            // replaced by the filler; neither can be found, since the field has no other letters
            // of the word.
            const std::pair<std::string, bool> variants[] = {
                {hit, true}, {lastMissed, false}, {firstMissed, false}};
            ReceptStore store(1000);
            std::vector<int32_t> expected;
            // Every start from 0 to len-wl gets one recipe per variant and only the hit's id is
            // expected; for len 3 and wl 2 that is six recipes with ids 0 and 3 expected.
            for (std::size_t at = 0; at + wl <= len; ++at) {
                for (const auto& [w, found] : variants) {
                    if (found) {
                        expected.push_back(store.ReceptCount());
                    }
                    TRecept r;
                    r.Name = std::string(len, filler).replace(at, wl, w);
                    store.AppendRecept(r, false);
                }
            }
            // The word searched for is the lowered hit while the fields hold capitals, so lowering
            // of the field is checked too.
            ASSERT_EQ(SearchAll(store, {AnsiLowerCase(hit)}, kName), expected)
                << "field length " << len << ", word length " << wl;
        }
    }
}

TEST(Search, ResultFollowsTheCandidatesAndHoldsEachIdOnce) {
    ReceptStore store(10);
    for (const char* name : {"Суп 0", "Суп 1", "Каша 2", "Суп 3", "Суп 4"}) {
        store.AppendRecept(R(name), false);
    }
    const SearchQuery query(Words({"суп"}), kName);
    // Candidates repeat 3 and 1, include 2, which is Каша, and -1, 99 and 5, which are out of
    // range for five recipes; the result keeps each match's first occurrence in candidate order:
    // 3, 1, 4.
    const std::vector<int32_t> candidates{3, 1, 3, 2, -1, 99, 5, 4, 1};
    EXPECT_EQ(Search(store.Recepts(), candidates, query), (std::vector<int32_t>{3, 1, 4}));
}

TEST(Search, EmptyWordsAreDroppedAndAQueryWithoutWordsFindsNothing) {
    ReceptStore store(10);
    store.AppendRecept(R("Суп"), false);
    store.AppendRecept(R("Каша"), false);

    // Empty words are removed when the query is built, and the word kept is stored lowered.
    const SearchQuery withBlanks(Words({"", "СУП", ""}), kAll);
    ASSERT_EQ(withBlanks.Words().size(), 1u);
    EXPECT_EQ(withBlanks.Words()[0].Lowered(), W("суп"));
    EXPECT_EQ(SearchAll(store, Words({"", "СУП", ""}), kAll), std::vector<int32_t>{0});

    EXPECT_TRUE(SearchQuery(Words({"", ""}), kAll).Empty());
    EXPECT_TRUE(SearchAll(store, Words({"", ""}), kAll).empty());
    // An empty word list finds nothing rather than everything.
    EXPECT_TRUE(SearchAll(store, {}, kAll).empty());
}

// Through any mix of store operations, the search of the store agrees with the plain rule: the
// fields it reads are the recipes' own, whatever moved them.
TEST(Search, AgreesWithThePlainRuleAfterAnyStoreOperations) {
    // A fixed seed makes the run repeat exactly, and the step number in the failure message
    // locates where the two searches first differ.
    std::mt19937 rng(20240601);
    // Pieces mix upper and lower Cyrillic letters including ё and е, Latin letters, a blank and a
    // two-byte escaped piece, so random words often meet fields in several case forms.
    const std::vector<std::string> pieces = Words({"а", "А", "б", "Б", "ё", "Ё", "е", "Е", "я", "Я",
                                                   "a", "A", "z", "Z", " ", "ь", "\xc2\xa0"});
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    const auto randomText = [&](std::size_t maxLen) {
        std::string s;
        const std::size_t len = pick(maxLen + 1);
        for (std::size_t i = 0; i < len; ++i) {
            s += pieces[pick(pieces.size())];
        }
        return s;
    };
    // Up to three lines, each up to 6 pieces long, or up to 40 pieces about one time in three.
    const auto randomLines = [&] {
        Lines lines(pick(4));
        for (auto& l : lines) {
            l = randomText(pick(3) == 0 ? 40 : 6);
        }
        return lines;
    };
    const auto randomRecept = [&] {
        TRecept r;
        r.Name = randomText(pick(4) == 0 ? 30 : 8);
        r.Ingridient = randomLines();
        r.Text = randomLines();
        return r;
    };

    // Capacity 40 lets refused appends and inserts occur during the run alongside the ones that
    // succeed.
    ReceptStore store(40);
    for (int step = 0; step < 400; ++step) {
        // op picks an operation by ranges out of 100: append 48, change 20, delete 17, clear 3,
        // insert 3, take 2, replace 3, and 96 to 99 change nothing; on an empty store a change or
        // delete draw falls through to ClearBase.
        const std::size_t op = pick(100);
        const int32_t n = store.ReceptCount();
        if (op < 48) {
            store.AppendRecept(randomRecept(), false);
        } else if (op < 68 && n > 0) {
            store.ChangeRecept(static_cast<int32_t>(pick(static_cast<std::size_t>(n))),
                               randomRecept());
        } else if (op < 85 && n > 0) {
            store.DeleteRecept(static_cast<int32_t>(pick(static_cast<std::size_t>(n))));
        } else if (op < 88) {
            store.ClearBase();
        } else if (op < 91) {
            store.InsertRecept(static_cast<int32_t>(pick(static_cast<std::size_t>(n) + 1)),
                               randomRecept());
        } else if (op < 93) {
            store.TakeFrom(static_cast<int32_t>(pick(static_cast<std::size_t>(n) + 1)));
        } else if (op < 96) {
            std::vector<TRecept> fresh(pick(30));
            for (auto& r : fresh) {
                r = randomRecept();
            }
            store.ReplaceAll(std::move(fresh));
        }

        for (int q = 0; q < 6; ++q) {
            // A word can come out empty, since randomText may choose length 0, so the dropping of
            // empty words is compared as well.
            std::vector<std::string> words(1 + pick(3));
            for (auto& w : words) {
                w = randomText(1 + pick(3));
            }
            const SearchFields fields{pick(2) == 0, pick(2) == 0, pick(2) == 0};
            std::vector<int32_t> candidates = AllIds(store.ReceptCount());
            // Odd queries use a shuffled half of the ids plus the out-of-range id equal to the
            // count and a repeat of the first, so order, range and duplicate handling are compared
            // too.
            if (q % 2 == 1) {
                std::shuffle(candidates.begin(), candidates.end(), rng);
                candidates.resize(candidates.size() / 2);
                candidates.push_back(store.ReceptCount());
                if (!candidates.empty()) {
                    candidates.push_back(candidates.front());
                }
            }
            const SearchQuery query(words, fields);
            ASSERT_EQ(Search(store.Recepts(), candidates, query),
                      NaiveSearch(store, candidates, words, fields))
                << "step " << step;
        }
    }
}
