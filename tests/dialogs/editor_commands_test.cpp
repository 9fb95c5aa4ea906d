// The commands of the "Редактирование" menu: what they do with an empty list or an empty
// base, deleting a recipe after the confirmation, and each change made through a dialog as
// one step of the cookbook's history.
#include "dialogs/UAddRecept.h"
#include "dialogs/URedRecept.h"
#include "dialogs/UYesNo.h"
#include "dialogs/recept_commands.h"

#include "editor_test_util.h"

#include <QLabel>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace timyanka::dialogs::testing {
namespace {

using timyanka::testing::MakeRecept;

class ReceptCommands : public EditorTest {
protected:
    void FourRecipes() {
        for (const char* name : {"Борщ", "Щи", "Уха", "Солянка"}) {
            book.AddRecept(MakeRecept(name));
        }
        book.ToggleMark(1);
        book.ToggleMark(3);
    }

    // The user answers the confirmation with one of its two buttons.
    void Answer(const char* button) {
        platform.QueueModal([button](QDialog& d) {
            EditorForm::Get<QPushButton>(d, button).click();
            return d.result();
        });
    }

    TFRedRecept red{Context()};
    TFYesNo yesNo{platform};
};

TEST_F(ReceptCommands, AddShowsTheAddDialog) {
    TFAddRecept add(Context());
    Script([](EditorForm&) {});
    EXPECT_EQ(AddReceptCommand(add), CommandResult::Cancelled);
    EXPECT_EQ(platform.CallsOf(CallKind::Modal).at(0).text, Q("FAddRecept"));
}

TEST_F(ReceptCommands, EditWithAnEmptyListDoesNothing) {
    FourRecipes();
    EXPECT_EQ(EditReceptCommand(red, platform, 0, 1), CommandResult::NotShown);
    EXPECT_EQ(DeleteReceptCommand(yesNo, platform, book, 0, 1), CommandResult::NotShown);
    EXPECT_TRUE(platform.Calls().empty());
    EXPECT_EQ(book.ReceptCount(), 4);
}

TEST_F(ReceptCommands, AnEmptyBaseIsReported) {
    EXPECT_EQ(EditReceptCommand(red, platform, 1, 0), CommandResult::NotShown);
    EXPECT_EQ(DeleteReceptCommand(yesNo, platform, book, 1, 0), CommandResult::NotShown);
    EXPECT_EQ(Messages(), (QStringList{Q("В базе нет рецептов!!!"), Q("В базе нет рецептов!!!")}));
    EXPECT_TRUE(platform.CallsOf(CallKind::Modal).empty());
}

TEST_F(ReceptCommands, EditShowsTheCurrentRecipe) {
    FourRecipes();
    Script([](EditorForm& f) {
        EXPECT_EQ(f.EditName.text(), Q("Уха"));
        f.EditName.setText(Q("Уха по-фински"));
        f.BitBtnOK.click();
    });
    EXPECT_EQ(EditReceptCommand(red, platform, 4, 2), CommandResult::Done);
    EXPECT_EQ(book.Recept(2).Name, W("Уха по-фински"));

    Script([](EditorForm& f) { f.BitBtnNO.click(); });
    EXPECT_EQ(EditReceptCommand(red, platform, 4, 0), CommandResult::Cancelled);
}

TEST_F(ReceptCommands, TheConfirmationAsksInItsOwnWords) {
    EXPECT_EQ(yesNo.objectName(), Q("FYesNo"));
    EXPECT_EQ(yesNo.windowTitle(), Q("ВНИМАНИЕ!!!"));
    EXPECT_EQ(yesNo.size(), QSize(296, 89));
    EXPECT_EQ(EditorForm::Get<QLabel>(yesNo, "StaticText1").text(),
              Q("Удаляем рецепт из базы ???"));
    EXPECT_EQ(EditorForm::Get<QPushButton>(yesNo, "Button1").text(), Q("ДА"));
    EXPECT_EQ(EditorForm::Get<QPushButton>(yesNo, "Button2").text(), Q("НЕТ"));
}

TEST_F(ReceptCommands, DeleteKeepsIdsAsPositionsAndMarksWithTheirRecipes) {
    struct Case {
        int32_t id;
        std::vector<const char*> names;
        std::vector<uint8_t> marks;
    } cases[] = {
        {0, {"Щи", "Уха", "Солянка"}, {1, 0, 1}},
        {2, {"Борщ", "Щи", "Солянка"}, {0, 1, 1}},
        {3, {"Борщ", "Щи", "Уха"}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        book.NewBase();
        FourRecipes();
        Answer("Button1");
        EXPECT_EQ(DeleteReceptCommand(yesNo, platform, book, 4, c.id), CommandResult::Done);
        ASSERT_EQ(book.ReceptCount(), 3) << c.id;
        for (int32_t i = 0; i < 3; ++i) {
            const base::TRecept& r = book.Recept(i);
            EXPECT_EQ(r.Id, i);
            EXPECT_EQ(r.Name, W(c.names[static_cast<std::size_t>(i)])) << c.id;
            EXPECT_EQ(r.Selected, c.marks[static_cast<std::size_t>(i)]) << c.id;
        }
    }
    EXPECT_EQ(platform.CallsOf(CallKind::Modal).at(0).text, Q("FYesNo"));
}

TEST_F(ReceptCommands, NoDeletesNothing) {
    FourRecipes();
    Answer("Button2");
    EXPECT_EQ(DeleteReceptCommand(yesNo, platform, book, 4, 1), CommandResult::Cancelled);
    EXPECT_EQ(book.ReceptCount(), 4);
    EXPECT_EQ(book.Recept(1).Name, W("Щи"));
}

TEST_F(ReceptCommands, TheLastRecipeCanBeDeleted) {
    book.AddRecept(MakeRecept("Борщ"));
    book.ToggleMark(0);
    Answer("Button1");
    EXPECT_EQ(DeleteReceptCommand(yesNo, platform, book, 1, 0), CommandResult::Done);
    EXPECT_EQ(book.ReceptCount(), 0);
}

TEST_F(ReceptCommands, EachDialogsChangeIsOneStepOfTheHistory) {
    FourRecipes();
    const cookbook::History& history = book.Changes();

    // Adding.
    std::size_t steps = history.Position();
    TFAddRecept add(Context());
    Script([](EditorForm& f) {
        f.EditName.setText(Q("Винегрет"));
        f.MemoIngridient.setPlainText(Q("свёкла"));
        f.MemoRecept.setPlainText(Q("Нарезать."));
        f.BitBtnOK.click();
    });
    ASSERT_EQ(AddReceptCommand(add), CommandResult::Done);
    ASSERT_EQ(book.ReceptCount(), 5);
    EXPECT_EQ(history.Position(), steps + 1);
    EXPECT_EQ(book.UndoTitle(), "добавление рецепта «Винегрет»");
    ASSERT_TRUE(book.Undo());
    EXPECT_EQ(history.Position(), steps);
    ASSERT_EQ(book.ReceptCount(), 4);
    EXPECT_EQ(book.Recept(3).Name, W("Солянка"));

    // Changing: the old recipe comes back in place with its Id and mark.
    steps = history.Position();
    const base::TRecept before = book.Recept(1);
    Script([](EditorForm& f) {
        f.EditName.setText(Q("Щи суточные"));
        f.MemoIngridient.setPlainText(Q("капуста\nкартофель"));
        f.MemoRecept.setPlainText(Q("Томить сутки."));
        Pick(f.CClass, " ДРУГОЙ");
        f.BitBtnOK.click();
    });
    ASSERT_EQ(EditReceptCommand(red, platform, 4, 1), CommandResult::Done);
    ASSERT_EQ(book.Recept(1).Name, W("Щи суточные"));
    EXPECT_FALSE(book.Recept(1).SameStoredFields(before));
    EXPECT_EQ(history.Position(), steps + 1);
    ASSERT_TRUE(book.Undo());
    EXPECT_EQ(history.Position(), steps);
    ASSERT_EQ(book.ReceptCount(), 4);
    EXPECT_TRUE(book.Recept(1).SameStoredFields(before));
    EXPECT_EQ(book.Recept(1).Id, 1);
    EXPECT_EQ(book.Recept(1).Selected, 1);

    // Deleting: the recipe comes back at its Id with its mark, the others behind it.
    steps = history.Position();
    const base::TRecept deleted = book.Recept(1);
    Answer("Button1");
    ASSERT_EQ(DeleteReceptCommand(yesNo, platform, book, 4, 1), CommandResult::Done);
    ASSERT_EQ(book.ReceptCount(), 3);
    EXPECT_EQ(history.Position(), steps + 1);
    ASSERT_TRUE(book.Undo());
    EXPECT_EQ(history.Position(), steps);
    ASSERT_EQ(book.ReceptCount(), 4);
    const std::vector<const char*> names = {"Борщ", "Щи", "Уха", "Солянка"};
    const std::vector<uint8_t> marks = {0, 1, 0, 1};
    for (int32_t i = 0; i < 4; ++i) {
        const base::TRecept& r = book.Recept(i);
        EXPECT_EQ(r.Id, i);
        EXPECT_EQ(r.Name, W(names[static_cast<std::size_t>(i)])) << i;
        EXPECT_EQ(r.Selected, marks[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_TRUE(book.Recept(1).SameStoredFields(deleted));
}

} // namespace
} // namespace timyanka::dialogs::testing
