/*
 * Tests of ReceptStore, a table of recipes whose capacity is fixed by the constructor argument.
 * Each test fills a store, changes it through append, change, delete, insert, take, replace or
 * swap, and reads it back through ReceptCount and Recept. Two rules are checked throughout: a
 * recipe's Id equals its position whatever Id it carried in, and the Selected mark travels with
 * the recipe when others move. A table that is full answers AppendStatus::Full and stays
 * unchanged.
 */
#include "base/recept_store.h"

#include "test_util.h"

#include <gtest/gtest.h>

using namespace timyanka::base;
using timyanka::testing::MakeRecept;

namespace {

// Walks positions 0 to ReceptCount()-1 and requires each stored Id to equal its index, the
// numbering that every changing call is expected to restore.
void ExpectIdsArePositions(const ReceptStore& s) {
    for (int32_t i = 0; i < s.ReceptCount(); ++i) {
        EXPECT_EQ(s.Recept(i).Id, i);
    }
}

} // namespace

TEST(ReceptStore, AppendCopiesTheRecipeAndGivesItTheNextId) {
    ReceptStore s(10);
    EXPECT_EQ(s.ReceptCount(), 0);
    TRecept r = MakeRecept("Борщ");
    // An Id set before appending is ignored: the store gives out 0 and then 1, as the
    // ExpectIdsArePositions call below checks.
    r.Id = 77;
    // The bool argument becomes the Selected mark, true storing 1 and false storing 0.
    ASSERT_EQ(s.AppendRecept(r, true), AppendStatus::Ok);
    ASSERT_EQ(s.AppendRecept(MakeRecept("Щи"), false), AppendStatus::Ok);
    // Emptying the caller's recipe after the append shows the store kept its own copy; the stored
    // recipe still has the two ingredient lines and one text line checked below.
    r.Ingridient.clear();
    r.Text.clear();

    ASSERT_EQ(s.ReceptCount(), 2);
    ExpectIdsArePositions(s);
    EXPECT_EQ(s.Recept(0).Ingridient.size(), 2u);
    EXPECT_EQ(s.Recept(0).Text.size(), 1u);
    EXPECT_EQ(s.Recept(0).Selected, 1);
    EXPECT_EQ(s.Recept(1).Selected, 0);
}

TEST(ReceptStore, AFullTableRefusesTheAppendAndStaysAsItWas) {
    ReceptStore s(2);
    ASSERT_EQ(s.AppendRecept(MakeRecept("А"), false), AppendStatus::Ok);
    ASSERT_EQ(s.AppendRecept(MakeRecept("Б"), false), AppendStatus::Ok);
    // With capacity 2 already used, the third append is refused even when asked to mark it, and
    // neither the count nor the last name changes.
    EXPECT_EQ(s.AppendRecept(MakeRecept("В"), true), AppendStatus::Full);
    EXPECT_EQ(s.ReceptCount(), 2);
    EXPECT_EQ(s.Recept(1).Name, MakeRecept("Б").Name);
}

TEST(ReceptStore, ClearBaseEmptiesTheTableAndTheNextAppendIsIdZero) {
    ReceptStore s(10);
    s.AppendRecept(MakeRecept("А"), true);
    s.AppendRecept(MakeRecept("Б"), true);
    // After ClearBase numbering restarts, so the next append gets Id 0 rather than 2, and no
    // earlier mark survives.
    s.ClearBase();
    EXPECT_EQ(s.ReceptCount(), 0);
    s.AppendRecept(MakeRecept("В"), false);
    EXPECT_EQ(s.Recept(0).Id, 0);
    EXPECT_EQ(s.Recept(0).Selected, 0);
}

TEST(ReceptStore, ChangeInPlaceKeepsIdPositionAndMark) {
    ReceptStore s(10);
    s.AppendRecept(MakeRecept("А"), false);
    s.AppendRecept(MakeRecept("Б"), true);
    TRecept changed = MakeRecept("Новое имя", 7, 3, 5, 4);
    changed.Id = 0;
    changed.Selected = 0;
    // ChangeRecept replaces the content but keeps the position's Id 1 and its mark 1, ignoring the
    // Id 0 and Selected 0 carried by the new value; SameStoredFields compares only the content.
    s.ChangeRecept(1, changed);
    EXPECT_EQ(s.Recept(1).Id, 1);
    EXPECT_EQ(s.Recept(1).Selected, 1);
    EXPECT_TRUE(s.Recept(1).SameStoredFields(changed));
}

TEST(ReceptStore, DeleteMovesTheLaterRecipesUpWithTheirMarks) {
    // The first, a middle and the last position are each deleted from a fresh store of five
    // recipes in which odd positions are marked.
    for (int32_t victim : {0, 2, 4}) {
        ReceptStore s(10);
        const char* names[] = {"0", "1", "2", "3", "4"};
        for (int i = 0; i < 5; ++i) {
            s.AppendRecept(MakeRecept(names[i]), i % 2 == 1);
        }
        s.DeleteRecept(victim);
        ASSERT_EQ(s.ReceptCount(), 4);
        ExpectIdsArePositions(s);
        // Walking the original order and skipping the victim gives the expected survivors; for
        // victim 2 the positions hold 0, 1, 3, 4 with marks 0, 1, 1, 0.
        int pos = 0;
        for (int i = 0; i < 5; ++i) {
            if (i == victim) {
                continue;
            }
            EXPECT_EQ(s.Recept(pos).Name, names[i]);
            EXPECT_EQ(s.Recept(pos).Selected, i % 2 == 1 ? 1 : 0);
            ++pos;
        }
    }
}

TEST(ReceptStore, MarksToggleAndClear) {
    ReceptStore s(10);
    s.AppendRecept(MakeRecept("А"), false);
    s.AppendRecept(MakeRecept("Б"), false);
    s.ToggleSelected(1);
    EXPECT_EQ(s.Recept(1).Selected, 1);
    s.ToggleSelected(1);
    EXPECT_EQ(s.Recept(1).Selected, 0);
    s.SetSelected(0, true);
    // ClearMarks resets even the mark that SetSelected set just before.
    s.ClearMarks();
    EXPECT_EQ(s.Recept(0).Selected, 0);
}

TEST(ReceptStore, ReplaceAllSetsIdsFromPositionsAndClearsMarks) {
    ReceptStore s(10);
    std::vector<TRecept> loaded = {MakeRecept("А"), MakeRecept("Б")};
    loaded[0].Id = 5;
    loaded[1].Selected = 1;
    // ReplaceAll takes the vector by move; the loaded Id 5 is overwritten by position 0 and the
    // loaded mark 1 is cleared.
    s.ReplaceAll(std::move(loaded));
    ExpectIdsArePositions(s);
    EXPECT_EQ(s.Recept(1).Selected, 0);
}

TEST(ReceptStore, InsertPutsARecipeBackWithItsMarkAndMovesTheLaterOnesDown) {
    ReceptStore s(4);
    s.AppendRecept(MakeRecept("0"), false);
    s.AppendRecept(MakeRecept("2"), true);
    TRecept back = MakeRecept("1");
    back.Selected = 1;
    back.Id = 9;
    // Unlike ReplaceAll, InsertRecept keeps the inserted recipe's mark while its Id 9 becomes 1;
    // the recipe that was at 1 moves to 2 with its mark.
    ASSERT_EQ(s.InsertRecept(1, std::move(back)), AppendStatus::Ok);
    ExpectIdsArePositions(s);
    ASSERT_EQ(s.ReceptCount(), 3);
    EXPECT_EQ(s.Recept(1).Name, "1");
    EXPECT_EQ(s.Recept(1).Selected, 1);
    EXPECT_EQ(s.Recept(2).Name, "2");
    EXPECT_EQ(s.Recept(2).Selected, 1);
    // Index 3 equals the count, so this insert goes at the end; the store then holds 4 of 4, and
    // the insert at 0 is refused without shifting anything.
    ASSERT_EQ(s.InsertRecept(3, MakeRecept("3")), AppendStatus::Ok) << "at the end";
    EXPECT_EQ(s.InsertRecept(0, MakeRecept("x")), AppendStatus::Full);
    EXPECT_EQ(s.Recept(0).Name, "0");
}

TEST(ReceptStore, TakeFromHandsOverTheTailWithItsMarks) {
    ReceptStore s(10);
    for (const char* name : {"0", "1", "2", "3"}) {
        s.AppendRecept(MakeRecept(name), name[0] == '2');
    }
    // TakeFrom(2) removes positions 2 and 3 and returns them in order with their marks; asked
    // again at the new count of 2 it returns an empty vector.
    const std::vector<TRecept> tail = s.TakeFrom(2);
    ASSERT_EQ(s.ReceptCount(), 2);
    ASSERT_EQ(tail.size(), 2u);
    EXPECT_EQ(tail[0].Name, "2");
    EXPECT_EQ(tail[0].Selected, 1);
    EXPECT_EQ(tail[1].Name, "3");
    EXPECT_TRUE(s.TakeFrom(2).empty());
}

TEST(ReceptStore, SwapExchangesWholeTablesWithTheirMarks) {
    ReceptStore s(10);
    s.AppendRecept(MakeRecept("старый"), true);
    std::vector<TRecept> other = {MakeRecept("А"), MakeRecept("Б")};
    other[1].Selected = 1;
    // SwapRecepts exchanges contents with the vector: the store gets А and Б renumbered with Б's
    // mark, and the vector receives the single old recipe, still marked.
    s.SwapRecepts(other);
    ExpectIdsArePositions(s);
    ASSERT_EQ(s.ReceptCount(), 2);
    EXPECT_EQ(s.Recept(1).Selected, 1);
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0].Name, timyanka::testing::W("старый"));
    EXPECT_EQ(other[0].Selected, 1);
}
