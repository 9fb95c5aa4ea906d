// The "Редактирование" commands of the main window: the dialog each one shows, what it does
// to the base, and the list built afresh afterwards.
#include "app_fixture.h"

#include <QDialog>
#include <QLineEdit>

#include <algorithm>
#include <functional>
#include <iterator>

namespace timyanka::testing {
namespace {

using Names = std::vector<std::string>;

class EditCommandsTest : public ScriptedWindowTest {
protected:
    std::vector<uint8_t> Marks() {
        std::vector<uint8_t> out;
        for (const base::TRecept& r : Book().Store().Recepts()) {
            out.push_back(r.Selected);
        }
        return out;
    }
    // The recipe's text lines as the detail pane shows them.
    QString TextOf(int32_t id) {
        QStringList lines;
        for (const std::string_view l : Book().Recept(id).Text) {
            lines << QString::fromStdString(text::Cp1251ToUtf8(l));
        }
        return lines.join(QLatin1Char('\n'));
    }
    // Every stored recipe's Id is its position; the grid's current row names a recipe of
    // the base and the pane shows that recipe.
    void ExpectConsistent() {
        for (int32_t i = 0; i < Book().ReceptCount(); ++i) {
            EXPECT_EQ(Book().Recept(i).Id, i);
        }
        ASSERT_EQ(Rows(), std::max(1, Book().SpisokCount()));
        for (int row = 0; row < Book().SpisokCount(); ++row) {
            EXPECT_EQ(Cell(row, 2).toInt(), Book().Spisok()[static_cast<std::size_t>(row)]);
        }
        if (Book().SpisokCount() > 0) {
            EXPECT_EQ(Book().CurrentRecept(), Book().Spisok()[0]);
            EXPECT_EQ(Grid()->currentIndex().row(), 0);
        }
    }
};

const Names kBench = {"Борщ",  "Оливье", "Винегрет",     "Совет дня",
                      "Пицца", "Квас",   "Салат прочий", "Сыр"};

TEST_F(EditCommandsTest, AddedRecipeGoesToTheEndOfTheBaseAndIntoTheList) {
    ScriptRecipe("Уха", "рыба\nсоль", "Сварить.\nПосолить.");
    Trigger("MainMenu_AddRecept");
    EXPECT_EQ(ModalsShown(), QStringList{Q("FAddRecept")});
    ASSERT_EQ(Book().ReceptCount(), 9);
    const base::TRecept& r = Book().Recept(8);
    EXPECT_EQ(r.Id, 8);
    EXPECT_EQ(r.Name, W("Уха"));
    EXPECT_EQ(r.Ingridient, (base::Lines{W("рыба"), W("соль")}));
    EXPECT_EQ(r.Text, (base::Lines{W("Сварить."), W("Посолить.")}));
    // The add dialog's presets: " ДРУГОЙ" without a sub-class, the tables' second entries.
    EXPECT_EQ(r.Class, 1);
    EXPECT_EQ(r.PodClass, -1);
    EXPECT_EQ(r.National, 1);
    EXPECT_EQ(r.Osoboe, 1);
    EXPECT_EQ(r.Selected, 0);
    Names all = kBench;
    all.push_back("Уха");
    EXPECT_EQ(Listed(), all);
    EXPECT_EQ(Cell(8, 1), Q("Уха"));
    EXPECT_EQ(Cell(8, 2), Q("8"));
    EXPECT_EQ(LabelText("StatusSpisok"), Q("В базе 9 рецептов! Отсортировано 9 рецептов!"));
    ExpectConsistent();
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(EditCommandsTest, AddedRecipeIsListedOnlyWhenThePickersSelectIt) {
    Choose("CClass", "САЛАТЫ");
    ScriptRecipe("Уха", "рыба", "Сварить.");
    Trigger("MainMenu_AddRecept");
    EXPECT_EQ(Book().ReceptCount(), 9);
    EXPECT_EQ(Listed(), (Names{"Оливье", "Винегрет", "Салат прочий"}));
    EXPECT_EQ(LabelText("StatusSpisok"), Q("В базе 9 рецептов! Отсортировано 3 рецептов!"));
}

TEST_F(EditCommandsTest, FirstRecipeOfANewBaseIsListedAndShown) {
    Trigger("MainMenu_NewBase");
    ScriptRecipe("Уха", "рыба", "Сварить.");
    Trigger("MainMenu_AddRecept");
    EXPECT_EQ(Listed(), Names{"Уха"});
    EXPECT_EQ(Book().CurrentRecept(), 0);
    EXPECT_EQ(MemoText("MemoRecept"), Q("Сварить."));
    EXPECT_EQ(MemoText("MemoIngridient"), Q("рыба"));
}

TEST_F(EditCommandsTest, ChangedRecipeKeepsItsIdAndMark) {
    Mark(2);
    Trigger("MainMenu_Sort"); // a list of its own, which the change replaces
    MoveTo(RowOf(2));
    Script([](QDialog& d) {
        EXPECT_EQ(In<QLineEdit>(d, "EditName").text(), Q("Винегрет"));
        In<QLineEdit>(d, "EditName").setText(Q("Винегрет овощной"));
        In<QPushButton>(d, "BitBtnOK").click();
    });
    Trigger("MainMenu_EditRecept");
    EXPECT_EQ(ModalsShown(), QStringList{Q("FRedRecept")});
    ASSERT_EQ(Book().ReceptCount(), 8);
    const base::TRecept& r = Book().Recept(2);
    EXPECT_EQ(r.Id, 2);
    EXPECT_EQ(r.Name, W("Винегрет овощной"));
    EXPECT_EQ(r.Selected, 1);
    EXPECT_EQ(r.Class, 3);
    EXPECT_EQ(r.National, 1);
    EXPECT_EQ(r.PodClass, 2);
    EXPECT_EQ(r.Osoboe, 2);
    Names changed = kBench;
    changed[2] = "Винегрет овощной";
    EXPECT_EQ(Listed(), changed);
    ExpectConsistent();
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(EditCommandsTest, DeleteKeepsIdsAsPositionsAndMarksWithTheirRecipes) {
    struct Case {
        const char* classPicker; // nullptr: " ВСЕ"
        int row;
        Names base;
        std::vector<uint8_t> marks;
        Names listed;
    } cases[] = {
        {nullptr,
         0,
         {"Оливье", "Винегрет", "Совет дня", "Пицца", "Квас", "Салат прочий", "Сыр"},
         {1, 0, 0, 1, 0, 0, 1},
         {"Оливье", "Винегрет", "Совет дня", "Пицца", "Квас", "Салат прочий", "Сыр"}},
        {nullptr,
         3,
         {"Борщ", "Оливье", "Винегрет", "Пицца", "Квас", "Салат прочий", "Сыр"},
         {0, 1, 0, 1, 0, 0, 1},
         {"Борщ", "Оливье", "Винегрет", "Пицца", "Квас", "Салат прочий", "Сыр"}},
        {nullptr,
         7,
         {"Борщ", "Оливье", "Винегрет", "Совет дня", "Пицца", "Квас", "Салат прочий"},
         {0, 1, 0, 0, 1, 0, 0},
         {"Борщ", "Оливье", "Винегрет", "Совет дня", "Пицца", "Квас", "Салат прочий"}},
        // The list is built afresh against the pickers, with the new Ids.
        {"САЛАТЫ",
         1,
         {"Борщ", "Оливье", "Совет дня", "Пицца", "Квас", "Салат прочий", "Сыр"},
         {0, 1, 0, 1, 0, 0, 1},
         {"Оливье", "Салат прочий"}},
        // The only listed recipe: nothing is listed afterwards.
        {" РЕКОМЕНДАЦИИ",
         0,
         {"Борщ", "Оливье", "Винегрет", "Пицца", "Квас", "Салат прочий", "Сыр"},
         {0, 1, 0, 1, 0, 0, 1},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (c.classPicker ? c.classPicker : "all") << " row " << c.row);
        ASSERT_EQ(Start(), app::StartStatus::Ok);
        for (int32_t id : {1, 4, 7}) {
            Mark(id);
        }
        if (c.classPicker != nullptr) {
            Choose("CClass", c.classPicker);
        }
        MoveTo(c.row);
        ScriptClick("Button1");
        Trigger("MainMenu_DelRecept");
        ASSERT_EQ(Book().ReceptCount(), 7);
        Names stored;
        for (const base::TRecept& r : Book().Store().Recepts()) {
            stored.push_back(text::Cp1251ToUtf8(r.Name));
        }
        EXPECT_EQ(stored, c.base);
        EXPECT_EQ(Marks(), c.marks);
        EXPECT_EQ(Listed(), c.listed);
        ExpectConsistent();
        if (c.listed.empty()) {
            EXPECT_EQ(Book().CurrentRecept(), 0);
            EXPECT_EQ(Cell(0, 1), QString());
            EXPECT_EQ(MemoText("MemoRecept"), QString());
        } else {
            EXPECT_EQ(MemoText("MemoRecept"), TextOf(Book().Spisok()[0]));
        }
    }
    EXPECT_EQ(ModalsShown(), QStringList(static_cast<qsizetype>(std::size(cases)), Q("FYesNo")));
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(EditCommandsTest, CancelLeavesTheBaseAndStillRebuildsTheList) {
    struct Case {
        const char* command;
        std::function<void(QDialog&)> user;
    } cases[] = {
        {"MainMenu_AddRecept",
         [](QDialog& d) {
             In<QLineEdit>(d, "EditName").setText(Q("Уха"));
             In<QPlainTextEdit>(d, "MemoRecept").setPlainText(Q("Сварить."));
             In<QPushButton>(d, "BitBtnNO").click();
         }},
        {"MainMenu_EditRecept",
         [](QDialog& d) {
             In<QLineEdit>(d, "EditName").setText(Q("Другое имя"));
             In<QPushButton>(d, "BitBtnNO").click();
         }},
        {"MainMenu_DelRecept", [](QDialog& d) { In<QPushButton>(d, "Button2").click(); }},
    };
    Mark(5);
    const std::string before = BaseBytes();
    const std::vector<uint8_t> marks = Marks();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Trigger("MainMenu_Select"); // the marked list, which the rebuild replaces
        ASSERT_EQ(Listed(), Names{"Квас"});
        Script(c.user);
        Trigger(c.command);
        EXPECT_EQ(BaseBytes(), before);
        EXPECT_EQ(Marks(), marks);
        EXPECT_EQ(Listed(), kBench);
        ExpectConsistent();
    }
    EXPECT_EQ(ModalsShown(), (QStringList{Q("FAddRecept"), Q("FRedRecept"), Q("FYesNo")}));
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(EditCommandsTest, ChangeAndDeleteNeedAListedRecipeOfTheBase) {
    for (const char* command : {"MainMenu_EditRecept", "MainMenu_DelRecept"}) {
        SCOPED_TRACE(command);
        // An empty list: nothing is shown and nothing said.
        ASSERT_EQ(Start(), app::StartStatus::Ok);
        Trigger("MainMenu_Select");
        platform_.ClearCalls();
        Trigger(command);
        EXPECT_TRUE(platform_.Calls().empty());
        EXPECT_EQ(Book().ReceptCount(), 8);

        // An empty base lists nothing either: nothing is shown, nothing said, nothing
        // recorded. (The message for an empty base is the cookbook's current check.)
        ASSERT_EQ(Start(), app::StartStatus::Ok);
        Trigger("MainMenu_NewBase");
        ASSERT_EQ(Book().SpisokCount(), 0);
        const std::string undo = Book().UndoTitle();
        platform_.ClearCalls();
        Trigger(command);
        EXPECT_TRUE(platform_.Calls().empty());
        EXPECT_EQ(Book().ReceptCount(), 0);
        EXPECT_EQ(Book().SpisokCount(), 0);
        EXPECT_EQ(Book().UndoTitle(), undo);
    }
}

} // namespace
} // namespace timyanka::testing
