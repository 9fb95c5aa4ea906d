// The cookbook's operations, its promises and its history of changes, without a window.
#include "cookbook/cookbook.h"
#include "text/cp1251.h"

#include "../core/test_util.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace timyanka::testing {
namespace {

using cookbook::Cookbook;
using Ids = std::vector<int32_t>;

// Everything a save writes, and what stays in memory only: the marks and the file's name.
struct Snapshot {
    std::string file;
    std::vector<uint8_t> marks;
    std::string baseFileName;

    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const Cookbook& book) {
    Snapshot s{base::SerializeBase(book.Store().Recepts()), {}, book.BaseFileName()};
    for (const base::TRecept& r : book.Store().Recepts()) {
        s.marks.push_back(r.Selected);
    }
    return s;
}

// The promises the cookbook keeps after every operation.
void ExpectPromises(const Cookbook& book) {
    for (int32_t i = 0; i < book.ReceptCount(); ++i) {
        ASSERT_EQ(book.Recept(i).Id, i);
    }
    for (int32_t id : book.Spisok()) {
        ASSERT_TRUE(book.IsRecept(id)) << id;
    }
    if (book.SpisokCount() > 0) {
        ASSERT_TRUE(book.IsRecept(book.CurrentRecept()));
    }
}

// Pickers that let every recipe in.
cookbook::PickerTexts AllPickers() {
    return {W(" Все"), W(" ВСЕ"), W(" Все"), W(" Все")};
}

std::vector<std::size_t> NoFallback(std::span<const std::string_view> names) {
    std::vector<std::size_t> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    return order;
}

class CookbookTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteBase("start.tmk", {MakeRecept("Борщ"), MakeRecept("Оливье", 3), MakeRecept("Квас")});
        ASSERT_EQ(book_.Load(dir_.file("start.tmk")).status, base::LoadStatus::Ok);
        book_.Filters().Class = -1;
    }

    void WriteBase(const char* name, std::vector<base::TRecept> recepts) {
        WriteBytes(dir_.file(name), base::SerializeBase(recepts));
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const base::TRecept& r : book_.Store().Recepts()) {
            out.push_back(text::Cp1251ToUtf8(r.Name));
        }
        return out;
    }

    TempDir dir_;
    Cookbook book_{50};
};

TEST_F(CookbookTest, UndoOfADeletePutsTheRecipeBackWithItsMarkAndIds) {
    ASSERT_TRUE(book_.ToggleMark(1));
    const Snapshot before = Take(book_);
    book_.BuildSpisok(AllPickers());
    book_.DeleteRecept(1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Борщ", "Квас"}));
    EXPECT_EQ(book_.Recept(1).Id, 1);
    EXPECT_EQ(book_.Spisok(), (Ids{0, 1})) << "the same recipes, Квас now at 1";
    book_.SetCurrentRecept(1);
    EXPECT_EQ(book_.UndoTitle(), "удаление рецепта «Оливье»");

    ASSERT_TRUE(book_.Undo());
    EXPECT_EQ(Take(book_), before);
    EXPECT_EQ(book_.Spisok(), (Ids{0, 2})) << "the list follows its recipes";
    EXPECT_EQ(book_.CurrentRecept(), 2) << "still Квас";
    EXPECT_EQ(book_.RedoTitle(), "удаление рецепта «Оливье»");
    ASSERT_TRUE(book_.Redo());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Борщ", "Квас"}));
    ExpectPromises(book_);
}

TEST_F(CookbookTest, EachChangeIsOneStepNamedForTheMenu) {
    WriteBase("other.tmk", {MakeRecept("Уха"), MakeRecept("борщ")});
    struct Case {
        const char* title;
        std::function<void(Cookbook&)> run;
        std::function<void(Cookbook&)> prepare = [](Cookbook&) {};
    } cases[] = {
        {"добавление рецепта «Щи»", [](Cookbook& b) { b.AddRecept(MakeRecept("Щи")); }},
        {"изменение рецепта «Уха»", [](Cookbook& b) { b.ChangeRecept(0, MakeRecept("Уха")); }},
        {"удаление рецепта «Квас»", [](Cookbook& b) { b.DeleteRecept(2); }},
        {"добавление рецептов из другой базы",
         [this](Cookbook& b) { b.MergeFile(dir_.file("other.tmk"), true); }},
        {"снятие выделения со всех рецептов", [](Cookbook& b) { b.ClearMarks(); },
         [](Cookbook& b) {
             b.ToggleMark(0);
             b.ToggleMark(2);
         }},
        {"новая база", [](Cookbook& b) { b.NewBase(); }},
        {"открытие базы «other.tmk»", [this](Cookbook& b) { b.Open(dir_.file("other.tmk")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_EQ(book_.Load(dir_.file("start.tmk")).status, base::LoadStatus::Ok);
        c.prepare(book_);
        const Snapshot before = Take(book_);
        EXPECT_FALSE(book_.CanUndo());
        c.run(book_);
        EXPECT_EQ(book_.UndoTitle(), c.title);
        const Snapshot after = Take(book_);
        ASSERT_TRUE(book_.Undo());
        EXPECT_FALSE(book_.CanUndo());
        EXPECT_EQ(Take(book_), before);
        ASSERT_TRUE(book_.Redo());
        EXPECT_EQ(Take(book_), after);
        EXPECT_FALSE(book_.CanRedo());
        EXPECT_EQ(book_.RedoTitle(), "");
    }
}

TEST_F(CookbookTest, BrowsingAndChangesThatChangeNothingAreNoSteps) {
    book_.BuildSpisok(AllPickers());
    book_.SortSpisok(NoFallback);
    book_.SearchBase(base::SearchQuery(std::vector<std::string>{W("борщ")}, {}));
    book_.ListMarked();
    book_.ToggleMark(0);
    book_.ToggleMark(0);
    book_.ClearMarks(); // nothing was marked
    WriteBase("same.tmk", {MakeRecept("БОРЩ")});
    EXPECT_EQ(book_.MergeFile(dir_.file("same.tmk"), false).merge.added, 0);
    EXPECT_EQ(book_.Open(dir_.file("missing.tmk")).status, base::LoadStatus::CannotOpen);
    EXPECT_FALSE(book_.CanUndo());
    EXPECT_EQ(book_.BaseFileName(), dir_.file("missing.tmk")) << "a later Save writes there";
    EXPECT_EQ(Names(), (std::vector<std::string>{"Борщ", "Оливье", "Квас"}));
}

TEST_F(CookbookTest, SaveMarksTheCleanPointOfTheHistory) {
    EXPECT_FALSE(book_.Modified());
    book_.AddRecept(MakeRecept("Щи"));
    EXPECT_TRUE(book_.Modified());
    ASSERT_EQ(book_.Save().status, base::SaveStatus::Ok);
    EXPECT_FALSE(book_.Modified());
    book_.Undo();
    EXPECT_TRUE(book_.Modified());
    book_.Redo();
    EXPECT_FALSE(book_.Modified());
    book_.ToggleMark(0);
    book_.ClearMarks();
    EXPECT_FALSE(book_.Modified()) << "marks are never saved";

    // The saved base undone and replaced by another change can no longer be reached.
    book_.Undo();
    book_.Undo();
    book_.DeleteRecept(0);
    EXPECT_TRUE(book_.Modified());
    book_.Undo();
    EXPECT_TRUE(book_.Modified());
}

TEST_F(CookbookTest, AtMostOneWholeBaseIsKeptInTheHistory) {
    WriteBase("other.tmk", {MakeRecept("Уха")});
    book_.AddRecept(MakeRecept("Щи"));
    book_.NewBase();
    book_.AddRecept(MakeRecept("Каша"));
    const Snapshot afterNew = Take(book_);
    EXPECT_EQ(book_.Changes().Size(), 3u);

    ASSERT_EQ(book_.Open(dir_.file("other.tmk")).status, base::LoadStatus::Ok);
    book_.AddRecept(MakeRecept("Пирог"));
    // The older whole base went, and every step before it.
    EXPECT_EQ(book_.Changes().Size(), 3u);
    ASSERT_TRUE(book_.Undo());
    ASSERT_TRUE(book_.Undo());
    EXPECT_EQ(Take(book_), afterNew);
    ASSERT_TRUE(book_.Undo());
    EXPECT_FALSE(book_.CanUndo()) << "the step of the new base was dropped";
    EXPECT_EQ(book_.BaseFileName(), "New.tmk");
    EXPECT_EQ(book_.ReceptCount(), 0);
}

TEST_F(CookbookTest, SearchFollowsEveryChangeAndItsUndo) {
    const base::SearchQuery soup(std::vector<std::string>{W("суп")}, {});
    const auto found = [&] {
        book_.SearchBase(soup);
        return book_.Spisok();
    };
    EXPECT_EQ(found(), Ids{});
    book_.AddRecept(MakeRecept("Грибной суп"));
    EXPECT_EQ(found(), Ids{3});
    book_.DeleteRecept(0);
    EXPECT_EQ(found(), Ids{2});
    book_.Undo();
    EXPECT_EQ(found(), Ids{3});
    book_.Undo();
    EXPECT_EQ(found(), Ids{});
    book_.Redo();
    book_.ChangeRecept(1, MakeRecept("Суп гороховый"));
    EXPECT_EQ(found(), (Ids{1, 3}));
}

// Random sequences of changes with saves, then undone back to the start and done again to
// the end: every position of the history gives back exactly the base it had.
TEST(CookbookHistory, RandomSequencesUndoToTheStartAndRedoToTheEnd) {
    TempDir dir;
    std::vector<base::TRecept> start;
    for (const char* n : {"Борщ", "Щи", "Уха", "Квас", "Оливье", "Винегрет"}) {
        start.push_back(MakeRecept(n));
    }
    WriteBytes(dir.file("start.tmk"), base::SerializeBase(start));
    const std::vector<base::TRecept> other = {MakeRecept("УХА"), MakeRecept("Пирог"),
                                              MakeRecept("Каша")};
    WriteBytes(dir.file("other.tmk"), base::SerializeBase(other));
    const char* const words[] = {"суп", "каш", "ух", "вода", "ирог"};

    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        const auto pick = [&rng](int n) { return static_cast<int32_t>(rng() % n); };
        Cookbook book(200);
        ASSERT_EQ(book.Load(dir.file("start.tmk")).status, base::LoadStatus::Ok);
        book.Filters().Class = -1;
        // The file image at each position of the history.
        std::vector<std::string> at{Take(book).file};
        bool wholeBaseDone = false;
        int names = 0;
        for (int step = 0; step < 3000; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            const int32_t n = book.ReceptCount();
            const std::size_t posBefore = book.Changes().Position();
            bool moved = false; // an undo or a redo
            switch (pick(14)) {
            case 0:
            case 1:
                book.AddRecept(MakeRecept(("Блюдо " + std::to_string(names++)).c_str()));
                break;
            case 2:
                if (n > 0) {
                    base::TRecept r = MakeRecept(("Иное " + std::to_string(names++)).c_str());
                    r.Text.push_back(W(words[pick(5)]));
                    book.ChangeRecept(pick(n), r);
                }
                break;
            case 3:
            case 4:
                if (n > 0) {
                    book.DeleteRecept(pick(n));
                }
                break;
            case 5:
                if (n > 0) {
                    book.ToggleMark(pick(n));
                }
                break;
            case 6:
                book.ClearMarks();
                break;
            case 7:
                book.MergeFile(dir.file("other.tmk"), pick(2) == 0);
                break;
            case 8:
                if (!wholeBaseDone && pick(20) == 0) {
                    wholeBaseDone = true;
                    if (pick(2) == 0) {
                        book.NewBase();
                    } else {
                        book.Open(dir.file("other.tmk"));
                    }
                }
                break;
            case 9:
                book.SaveAs(dir.file("saved.tmk"));
                if (book.ReceptCount() > 0) {
                    ASSERT_FALSE(book.Modified());
                    ASSERT_EQ(ReadBytes(dir.file("saved.tmk")), Take(book).file);
                }
                break;
            case 10: {
                // The search reads the recipes as they are after every change before it.
                const std::string word = W(words[pick(5)]);
                book.SearchBase(base::SearchQuery({&word, 1}, {true, true, true}));
                std::vector<int32_t> holding;
                for (const base::TRecept& r : book.Store().Recepts()) {
                    const auto holds = [&word](std::string_view field) {
                        return text::AnsiLowerCase(field).find(text::AnsiLowerCase(word)) !=
                               std::string::npos;
                    };
                    if (holds(r.Name) || holds(r.Ingridient.Joined()) || holds(r.Text.Joined())) {
                        holding.push_back(r.Id);
                    }
                }
                ASSERT_EQ(book.Spisok(), holding);
                break;
            }
            case 11:
                moved = book.Undo();
                break;
            case 12:
                moved = book.Redo();
                break;
            default:
                book.BuildSpisok(AllPickers());
                break;
            }
            ExpectPromises(book);
            const std::size_t pos = book.Changes().Position();
            if (!moved && pos != posBefore) { // a new step; the undone ones are gone
                at.resize(pos);
                at.push_back(Take(book).file);
            }
            ASSERT_EQ(at.size(), book.Changes().Size() + 1);
            ASSERT_EQ(Take(book).file, at[pos]) << "browsing and marks leave the base alone";
        }
        const std::size_t end = book.Changes().Position();
        while (book.Undo()) {
            ExpectPromises(book);
            ASSERT_EQ(Take(book).file, at[book.Changes().Position()]);
        }
        EXPECT_EQ(book.Changes().Position(), 0u);
        EXPECT_EQ(Take(book).file, at.front());
        while (book.Redo()) {
            ExpectPromises(book);
            ASSERT_EQ(Take(book).file, at[book.Changes().Position()]);
        }
        EXPECT_EQ(book.Changes().Position(), book.Changes().Size());
        EXPECT_GE(book.Changes().Size(), end);
        EXPECT_EQ(Take(book).file, at.back());
    }
}

} // namespace
} // namespace timyanka::testing
