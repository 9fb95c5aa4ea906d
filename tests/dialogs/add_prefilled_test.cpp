// The add dialog filled from a recipe read off a web page: the next showing starts from it,
// with the matched classification selected, and OK adds it as adding by hand does; the
// showings after it start empty again.
#include "dialogs/UAddRecept.h"
#include "dialogs/recept_commands.h"

#include "editor_test_util.h"

namespace timyanka::dialogs::testing {
namespace {

using timyanka::testing::MakeRecept;

// Fields as the page reader gives them; the codes the reader fills in for what matched.
webimport::ImportedRecipe Lobio() {
    webimport::ImportedRecipe r;
    r.recept.Name = W("Лобио");
    r.recept.Ingridient = {W("фасоль — 300 г"), W("орехи")};
    r.recept.Text = {W("Отварить фасоль."), "", W("Смешать с орехами.")};
    r.recept.National = 5;
    r.recept.Class = kSalads;
    r.recept.PodClass = 11;
    r.recept.Osoboe = 2; // the preset: no feature matched
    r.national = 5;      // the second "Грузинская"
    r.klass = kSalads;
    r.podClass = 11; // "Мясные"
    return r;
}

class PrefilledAddDialog : public EditorTest {
protected:
    void ExpectEmpty(EditorForm& f, const TFAddRecept& add) {
        EXPECT_EQ(f.EditName.text(), QString());
        EXPECT_EQ(f.MemoIngridient.toPlainText(), QString());
        EXPECT_EQ(f.MemoRecept.toPlainText(), QString());
        EXPECT_EQ(f.CNational.currentText(), Q("Абхазская"));
        EXPECT_EQ(f.CClass.currentText(), Q(" ДРУГОЙ"));
        EXPECT_FALSE(IsShown(f.C1Ur));
        EXPECT_EQ(add.Codes(), (WorkingCodes{2, 1, -1, 2}));
    }
};

TEST_F(PrefilledAddDialog, TheNextShowingStartsFromTheRecipeAndOkAddsIt) {
    book.AddRecept(MakeRecept("Борщ"));
    TFAddRecept add(Context());
    webimport::ImportedRecipe lenten = Lobio();
    lenten.recept.Osoboe = 4; // the second "Постное"
    add.PrefillNext(lenten);
    Script([&](EditorForm& f) {
        EXPECT_EQ(f.EditName.text(), Q("Лобио"));
        EXPECT_EQ(f.MemoIngridient.toPlainText(), Q("фасоль — 300 г\nорехи"));
        EXPECT_EQ(f.MemoRecept.toPlainText(), Q("Отварить фасоль.\n\nСмешать с орехами."));
        EXPECT_EQ(f.CNational.currentText(), Q("Грузинская"));
        EXPECT_EQ(f.CClass.currentText(), Q("САЛАТЫ"));
        EXPECT_TRUE(IsShown(f.C1Ur));
        EXPECT_EQ(f.C1Ur.currentText(), Q("Мясные"));
        EXPECT_EQ(f.COsoboe.currentText(), Q("Постное"));
        EXPECT_EQ(add.Codes(), (WorkingCodes{5, kSalads, 11, 4}));
        f.BitBtnOK.click();
    });
    EXPECT_EQ(AddReceptCommand(add), CommandResult::Done);
    EXPECT_TRUE(Messages().isEmpty());
    ASSERT_EQ(book.ReceptCount(), 2);
    const base::TRecept& r = book.Recept(1);
    EXPECT_EQ(r.Id, 1);
    EXPECT_EQ(r.Name, W("Лобио"));
    EXPECT_EQ(r.Ingridient, (base::Lines{W("фасоль — 300 г"), W("орехи")}));
    EXPECT_EQ(r.Text, (base::Lines{W("Отварить фасоль."), "", W("Смешать с орехами.")}));
    EXPECT_EQ(r.National, 5);
    EXPECT_EQ(r.Class, kSalads);
    EXPECT_EQ(r.PodClass, 11);
    EXPECT_EQ(r.Osoboe, 4);
    EXPECT_EQ(r.Selected, 0);
    EXPECT_EQ(book.UndoTitle(), "добавление рецепта «Лобио»");

    // The showing after it is the usual empty one.
    Script([&](EditorForm& f) { ExpectEmpty(f, add); });
    EXPECT_EQ(AddReceptCommand(add), CommandResult::Cancelled);
    EXPECT_EQ(book.ReceptCount(), 2);
}

TEST_F(PrefilledAddDialog, WhatThePageDidNotMatchKeepsThePresets) {
    TFAddRecept add(Context());
    // The class matched, its sub-class did not: the sub-class picker as after the user's
    // choice of the class.
    webimport::ImportedRecipe classOnly = Lobio();
    classOnly.national.reset();
    classOnly.podClass.reset();
    add.PrefillNext(classOnly);
    Script([&](EditorForm& f) {
        EXPECT_EQ(f.EditName.text(), Q("Лобио"));
        EXPECT_EQ(f.CNational.currentText(), Q("Абхазская"));
        EXPECT_EQ(f.CClass.currentText(), Q("САЛАТЫ"));
        EXPECT_TRUE(IsShown(f.C1Ur));
        EXPECT_EQ(f.C1Ur.currentText(), Q(" Другие"));
        EXPECT_EQ(add.Codes(), (WorkingCodes{2, kSalads, classification::kPodClassOther, 2}));
    });
    add.Execute();

    // Nothing matched: only the texts differ from an empty showing.
    webimport::ImportedRecipe nothing = Lobio();
    nothing.national.reset();
    nothing.klass.reset();
    nothing.podClass.reset();
    add.PrefillNext(nothing);
    Script([&](EditorForm& f) {
        EXPECT_EQ(f.EditName.text(), Q("Лобио"));
        EXPECT_EQ(f.MemoIngridient.toPlainText(), Q("фасоль — 300 г\nорехи"));
        EXPECT_EQ(f.CNational.currentText(), Q("Абхазская"));
        EXPECT_EQ(f.CClass.currentText(), Q(" ДРУГОЙ"));
        EXPECT_FALSE(IsShown(f.C1Ur));
        EXPECT_EQ(f.COsoboe.currentText(), Q("Детское"));
        EXPECT_EQ(add.Codes(), (WorkingCodes{2, 1, -1, 2}));
    });
    add.Execute();
    EXPECT_EQ(book.ReceptCount(), 0);
}

TEST_F(PrefilledAddDialog, CancelDropsTheRecipe) {
    TFAddRecept add(Context());
    add.PrefillNext(Lobio());
    Script([&](EditorForm& f) {
        EXPECT_EQ(f.EditName.text(), Q("Лобио"));
        f.BitBtnNO.click();
    });
    EXPECT_EQ(AddReceptCommand(add), CommandResult::Cancelled);
    EXPECT_EQ(book.ReceptCount(), 0);
    EXPECT_FALSE(book.CanUndo());
    Script([&](EditorForm& f) { ExpectEmpty(f, add); });
    add.Execute();
}

TEST_F(PrefilledAddDialog, OkChecksTheRecipeAsItChecksTypedOnes) {
    book.AddRecept(MakeRecept("ЛОБИО"));
    TFAddRecept add(Context());
    webimport::ImportedRecipe noText = Lobio();
    noText.recept.Text.clear();
    add.PrefillNext(noText);
    Script([&](EditorForm& f) {
        f.BitBtnOK.click();
        EXPECT_EQ(add.result(), QDialog::Rejected);
        f.MemoRecept.setPlainText(Q("Смешать."));
        f.BitBtnOK.click();
        EXPECT_EQ(add.result(), QDialog::Rejected);
        f.EditName.setText(Q("Лобио по-имеретински"));
        f.BitBtnOK.click();
    });
    EXPECT_EQ(AddReceptCommand(add), CommandResult::Done);
    EXPECT_EQ(Messages(),
              (QStringList{Q("Вы не ввели текст рецепта!"), Q("Рецепт с таким именем уже есть!")}));
    ASSERT_EQ(book.ReceptCount(), 2);
    EXPECT_EQ(book.Recept(1).Name, W("Лобио по-имеретински"));
    EXPECT_EQ(book.Recept(1).Text, base::Lines{W("Смешать.")});
    EXPECT_EQ(book.Recept(1).PodClass, 11);
}

} // namespace
} // namespace timyanka::dialogs::testing
