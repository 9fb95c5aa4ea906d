// Undo and Redo in the "Редактирование" menu: their captions name the step they would take,
// they are enabled only when there is one, Alt+Backspace and Ctrl+Y reach them from the list,
// and each brings back the base, its name, its marks and the pickers' list.
#include "app_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace timyanka::testing {
namespace {

using Names = std::vector<std::string>;
using Marks = std::vector<uint8_t>;

// The bench base's names in store order, as Stored returns them after a Restart.
const Names kBench = {"Борщ",  "Оливье", "Винегрет",     "Совет дня",
                      "Пицца", "Квас",   "Салат прочий", "Сыр"};

// Adds a second base file for the merge and open cases, starts a shown and active window, and
// compares the whole visible state before and after each step through Seen.
class UndoTest : public ScriptedWindowTest {
protected:
    void SetUp() override {
        // The base fixture's setup runs first, so the bench files exist when Restart calls Start.
        MainWindowTest::SetUp();
        std::vector<base::TRecept> other = {MakeRecept("Борщ", 4, 2, 2, 1),
                                            MakeRecept("Щи", 4, 1, 2, 1),
                                            MakeRecept("Уха", 4, 1, 3, 2)};
        // Ids are set to the store positions 0, 1 and 2 before the file is written.
        for (std::size_t i = 0; i < other.size(); ++i) {
            other[i].Id = static_cast<int32_t>(i);
        }
        WriteBase(File("other.tmk"), other);
        Restart();
    }

    // A fresh window, shown and active, so that the menu's keys reach their actions.
    void Restart() {
        ASSERT_EQ(Start(), app::StartStatus::Ok);
        Window().show();
        Window().activateWindow();
        // Waits until the window is active so key clicks reach the menu's shortcuts; each Restart
        // also starts with no step to undo or redo, as the loop below relies on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    }

    QAction* Undo() { return Find<QAction>("MainMenu_Undo"); }
    QAction* Redo() { return Find<QAction>("MainMenu_Redo"); }
    // The keys pressed while the list has the focus.
    void PressUndo() { QTest::keyClick(Grid(), Qt::Key_Backspace, Qt::AltModifier); }
    void PressRedo() { QTest::keyClick(Grid(), Qt::Key_Y, Qt::ControlModifier); }

    // The menu items as the user sees them: caption and whether they can be chosen.
    void ExpectItems(const char* undo, bool undoEnabled, const char* redo, bool redoEnabled) {
        // Captions are compared as std::string, so failures print readable text.
        EXPECT_EQ(Undo()->text().toStdString(), undo);
        EXPECT_EQ(Undo()->isEnabled(), undoEnabled);
        EXPECT_EQ(Redo()->text().toStdString(), redo);
        EXPECT_EQ(Redo()->isEnabled(), redoEnabled);
    }

    // The user answers the question with the button captioned "ДА".
    void ScriptYes() {
        // Fails if the question is not FYesNo, clicks the first button captioned ДА, and records a
        // failure if there is none.
        Script([](QDialog& d) {
            EXPECT_EQ(d.objectName(), Q("FYesNo"));
            for (QPushButton* b : d.findChildren<QPushButton*>()) {
                if (b->text() == Q("ДА")) {
                    b->click();
                    return;
                }
            }
            ADD_FAILURE() << "no button ДА";
        });
    }

    // Store order, not list order, with each name converted from the store's CP1251 bytes.
    Names Stored() {
        Names out;
        for (const base::TRecept& r : Book().Store().Recepts()) {
            out.push_back(text::Cp1251ToUtf8(r.Name));
        }
        return out;
    }
    // Each recipe's Selected byte, in store order.
    Marks MarksNow() {
        Marks out;
        for (const base::TRecept& r : Book().Store().Recepts()) {
            out.push_back(r.Selected);
        }
        return out;
    }

    // What the user has in front of them: the base as a save would write it, its recipes'
    // names and marks, the base's file name and the listed names.
    struct Seen {
        std::string image;
        Names stored;
        Marks marks;
        std::string baseFileName;
        Names listed;
    };
    Seen Now() {
        return {base::SerializeBase(Book().Store().Recepts()), Stored(), MarksNow(),
                Book().BaseFileName(), Listed()};
    }
    void ExpectSeen(const Seen& expected) {
        // EXPECT_TRUE keeps a failure from printing two whole base images.
        EXPECT_TRUE(Now().image == expected.image) << "the base differs from the expected one";
        EXPECT_EQ(Stored(), expected.stored);
        EXPECT_EQ(MarksNow(), expected.marks);
        EXPECT_EQ(Book().BaseFileName(), expected.baseFileName);
        EXPECT_EQ(Listed(), expected.listed);
        // The grid shows the list, its first row current.
        ASSERT_EQ(Rows(), std::max(1, Book().SpisokCount()));
        Names cells;
        for (int row = 0; row < Book().SpisokCount(); ++row) {
            cells.push_back(Cell(row, 1).toStdString());
            // Column 2 must hold each listed Id, row by row.
            EXPECT_EQ(Cell(row, 2).toInt(), Book().Spisok()[static_cast<std::size_t>(row)]);
        }
        EXPECT_EQ(cells, expected.listed);
        if (Book().SpisokCount() > 0) {
            EXPECT_EQ(Grid()->currentIndex().row(), 0);
            EXPECT_EQ(Book().CurrentRecept(), Book().Spisok()[0]);
        }
        // The status text is built from the book's counts, so it must agree with ReceptCount and
        // SpisokCount.
        EXPECT_EQ(LabelText("StatusSpisok"), Q("В базе ") + QString::number(Book().ReceptCount()) +
                                                 Q(" рецептов! Отсортировано ") +
                                                 QString::number(Book().SpisokCount()) +
                                                 Q(" рецептов!"));
    }
};

TEST_F(UndoTest, StartDisabledWithTheBareVerbsBelowDelete) {
    ExpectItems("Отменить", false, "Повторить", false);
    EXPECT_EQ(Undo()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Backspace));
    EXPECT_EQ(Redo()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));

    QMenu* edit = nullptr;
    // Finds the edit menu by caption; if two menus had this caption, the later one would win.
    for (QAction* a : Window().menuBar()->actions()) {
        if (a->text() == Q("Редактирование")) {
            edit = a->menu();
        }
    }
    ASSERT_NE(edit, nullptr);
    const QList<QAction*> items = edit->actions();
    qsizetype del = -1;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i]->objectName() == Q("MainMenu_DelRecept")) {
            del = i;
        }
    }
    ASSERT_GE(del, 0);
    // Delete must be followed by a separator, Undo and Redo, so three more items must exist.
    ASSERT_GT(items.size(), del + 3);
    EXPECT_EQ(items[del]->text(), Q("Удалить рецепт"));
    EXPECT_TRUE(items[del + 1]->isSeparator());
    EXPECT_EQ(items[del + 2], Undo());
    EXPECT_EQ(items[del + 3], Redo());

    // With nothing to take back, the items and their keys do nothing.
    const Seen start = Now();
    Trigger("MainMenu_Undo");
    Trigger("MainMenu_Redo");
    PressUndo();
    PressRedo();
    ExpectSeen(start);
    ExpectItems("Отменить", false, "Повторить", false);
    // The disabled items made no platform call, for example no file dialog.
    EXPECT_TRUE(platform_.Calls().empty());
}

TEST_F(UndoTest, DeletedRecipeComesBackWithAltBackspaceAndGoesAgainWithCtrlY) {
    Mark(1);
    Mark(2);
    // Оливье and Винегрет are marked before the list is narrowed to salads.
    Choose("CClass", "САЛАТЫ");
    ASSERT_EQ(Listed(), (Names{"Оливье", "Винегрет", "Салат прочий"}));
    // The base's image before the delete, so that undo can be checked for an exact return.
    const std::string image = base::SerializeBase(Book().Store().Recepts());

    // Row 1 of the salads list is Винегрет.
    MoveTo(1);
    ScriptYes();
    Trigger("MainMenu_DelRecept");
    ASSERT_EQ(Book().ReceptCount(), 7);
    EXPECT_EQ(Listed(), (Names{"Оливье", "Салат прочий"}));
    ExpectItems("Отменить: удаление рецепта «Винегрет»", true, "Повторить", false);

    // Browsing to the marked recipes: only Оливье is marked now, and the step stays.
    Trigger("MainMenu_Select");
    ASSERT_EQ(Listed(), Names{"Оливье"});
    ExpectItems("Отменить: удаление рецепта «Винегрет»", true, "Повторить", false);

    PressUndo();
    ASSERT_EQ(Book().ReceptCount(), 8);
    EXPECT_EQ(Stored(), kBench);
    EXPECT_TRUE(base::SerializeBase(Book().Store().Recepts()) == image);
    // Винегрет comes back at Id 2 and store position 2, with its mark.
    const base::TRecept& back = Book().Recept(2);
    EXPECT_EQ(back.Id, 2);
    EXPECT_EQ(back.Name, W("Винегрет"));
    EXPECT_EQ(back.Selected, 1);
    EXPECT_EQ(MarksNow(), (Marks{0, 1, 1, 0, 0, 0, 0, 0}));
    // The list is the pickers' one again, not the marked list shown before.
    EXPECT_EQ(Listed(), (Names{"Оливье", "Винегрет", "Салат прочий"}));
    EXPECT_EQ(Cell(1, 1), Q("Винегрет"));
    EXPECT_EQ(Cell(1, 2), Q("2"));
    EXPECT_EQ(LabelText("StatusSpisok"), Q("В базе 8 рецептов! Отсортировано 3 рецептов!"));
    // Undo pressed on the grid leaves the focus there.
    EXPECT_EQ(QApplication::focusWidget(), Grid());
    ExpectItems("Отменить", false, "Повторить: удаление рецепта «Винегрет»", true);

    PressRedo();
    ASSERT_EQ(Book().ReceptCount(), 7);
    // Redo deletes it again, and its mark goes with it.
    EXPECT_EQ(Stored(),
              (Names{"Борщ", "Оливье", "Совет дня", "Пицца", "Квас", "Салат прочий", "Сыр"}));
    EXPECT_EQ(MarksNow(), (Marks{0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Listed(), (Names{"Оливье", "Салат прочий"}));
    ExpectItems("Отменить: удаление рецепта «Винегрет»", true, "Повторить", false);

    // Only the delete asked a question; undo and redo showed no dialog.
    EXPECT_EQ(ModalsShown(), QStringList{Q("FYesNo")});
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(UndoTest, EveryChangeOfTheBaseIsUndoneAndRedone) {
    struct Case {
        const char* what;
        std::function<void()> user;           // the change, as the user makes it
        const char* title;                    // the step's name in the captions
        std::optional<std::string> fileAfter; // the base's file name afterwards, if changed
        Names stored;                         // the base afterwards
        Marks marks;
        Names listed;
    };
    // Each case starts from Restart with Оливье and Пицца marked, so the marks are 1 at positions
    // 1 and 4 unless the change removes or clears them.
    const Case cases[] = {
        {"add",
         [this] {
             ScriptRecipe("Уха", "рыба", "Сварить.");
             Trigger("MainMenu_AddRecept");
         },
         "добавление рецепта «Уха»",
         std::nullopt,
         {"Борщ", "Оливье", "Винегрет", "Совет дня", "Пицца", "Квас", "Салат прочий", "Сыр", "Уха"},
         {0, 1, 0, 0, 1, 0, 0, 0, 0},
         {"Борщ", "Оливье", "Винегрет", "Совет дня", "Пицца", "Квас", "Салат прочий", "Сыр",
          "Уха"}},
        {"change",
         [this] {
             MoveTo(2);
             Script([](QDialog& d) {
                 In<QLineEdit>(d, "EditName").setText(Q("Винегрет овощной"));
                 In<QPushButton>(d, "BitBtnOK").click();
             });
             Trigger("MainMenu_EditRecept");
         },
         "изменение рецепта «Винегрет овощной»",
         std::nullopt,
         {"Борщ", "Оливье", "Винегрет овощной", "Совет дня", "Пицца", "Квас", "Салат прочий",
          "Сыр"},
         {0, 1, 0, 0, 1, 0, 0, 0},
         {"Борщ", "Оливье", "Винегрет овощной", "Совет дня", "Пицца", "Квас", "Салат прочий",
          "Сыр"}},
        {"delete",
         [this] {
             MoveTo(4);
             ScriptYes();
             Trigger("MainMenu_DelRecept");
         },
         "удаление рецепта «Пицца»",
         std::nullopt,
         {"Борщ", "Оливье", "Винегрет", "Совет дня", "Квас", "Салат прочий", "Сыр"},
         {0, 1, 0, 0, 0, 0, 0},
         {"Борщ", "Оливье", "Винегрет", "Совет дня", "Квас", "Салат прочий", "Сыр"}},
        {"clear marks",
         [this] { Trigger("N14"); },
         "снятие выделения со всех рецептов",
         std::nullopt,
         kBench,
         {0, 0, 0, 0, 0, 0, 0, 0},
         kBench},
        {"merge",
         [this] {
             // The file that the open dialog will return is queued on platform_ before the command
             // asks for it.
             platform_.QueueOpenFile(QString::fromStdString(File("other.tmk")));
             Trigger("MainMenu_AddBase");
         },
         "добавление рецептов из другой базы",
         std::nullopt,
         {"Борщ", "Оливье", "Винегрет", "Совет дня", "Пицца", "Квас", "Салат прочий", "Сыр", "Щи",
          "Уха"},
         {0, 1, 0, 0, 1, 0, 0, 0, 0, 0},
         {"Борщ", "Оливье", "Винегрет", "Совет дня", "Пицца", "Квас", "Салат прочий", "Сыр", "Щи",
          "Уха"}},
        {"new base",
         [this] { Trigger("MainMenu_NewBase"); },
         "новая база",
         std::string("New.tmk"),
         {},
         {},
         {}},
        {"open",
         [this] {
             platform_.QueueOpenFile(QString::fromStdString(File("other.tmk")));
             Trigger("MainMenu_Open");
         },
         "открытие базы «other.tmk»",
         File("other.tmk"),
         {"Борщ", "Щи", "Уха"},
         {0, 0, 0},
         {"Борщ", "Щи", "Уха"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        Mark(1);
        Mark(4);
        const Seen before = Now();
        ASSERT_EQ(before.stored, kBench);
        ASSERT_EQ(before.marks, (Marks{0, 1, 0, 0, 1, 0, 0, 0}));
        ASSERT_EQ(before.listed, kBench);

        // The expected state copies before and then takes the case's values; the image is read
        // from the store itself, so only names, marks, file name and list are checked against the
        // case.
        c.user();
        Seen after = before;
        after.image = base::SerializeBase(Book().Store().Recepts());
        after.stored = c.stored;
        after.marks = c.marks;
        after.listed = c.listed;
        // Only new base and open change the file name: to New.tmk, or to the full path of the
        // opened file.
        after.baseFileName = c.fileAfter.value_or(before.baseFileName);
        ExpectSeen(after);
        const std::string undoCaption = std::string("Отменить: ") + c.title;
        const std::string redoCaption = std::string("Повторить: ") + c.title;
        ExpectItems(undoCaption.c_str(), true, "Повторить", false);

        // From the menu, while the search field has the focus: the list gets it back.
        QTest::mouseClick(Find<QLineEdit>("EPoisk1"), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), Find<QLineEdit>("EPoisk1"));
        Trigger("MainMenu_Undo");
        ExpectSeen(before);
        ExpectItems("Отменить", false, redoCaption.c_str(), true);
        EXPECT_EQ(QApplication::focusWidget(), Grid());

        // This time by key, from the grid, to which Undo returned the focus.
        PressRedo();
        ExpectSeen(after);
        ExpectItems(undoCaption.c_str(), true, "Повторить", false);

        PressUndo();
        ExpectSeen(before);
        ExpectItems("Отменить", false, redoCaption.c_str(), true);

        // The same round trip for Redo from the menu while the search field has the focus.
        QTest::mouseClick(Find<QLineEdit>("EPoisk1"), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), Find<QLineEdit>("EPoisk1"));
        Trigger("MainMenu_Redo");
        ExpectSeen(after);
        ExpectItems(undoCaption.c_str(), true, "Повторить", false);
        EXPECT_EQ(QApplication::focusWidget(), Grid());
    }
}

TEST_F(UndoTest, NewBaseAfterAnotherChangeUndoesOneStepAtATime) {
    // Marks Совет дня, Id 3; after Борщ is deleted it sits at position 2, as deleted.marks shows.
    Mark(3);
    MoveTo(0);
    ScriptYes();
    Trigger("MainMenu_DelRecept"); // Борщ
    const Seen deleted = Now();
    ASSERT_EQ(deleted.stored,
              (Names{"Оливье", "Винегрет", "Совет дня", "Пицца", "Квас", "Салат прочий", "Сыр"}));
    ASSERT_EQ(deleted.marks, (Marks{0, 0, 1, 0, 0, 0, 0}));

    Trigger("MainMenu_NewBase");
    EXPECT_TRUE(Stored().empty());
    EXPECT_EQ(Book().BaseFileName(), "New.tmk");
    ExpectItems("Отменить: новая база", true, "Повторить", false);

    // One step back only: to the state right after the delete, not to the start.
    PressUndo();
    ExpectSeen(deleted);
    ExpectItems("Отменить: удаление рецепта «Борщ»", true, "Повторить: новая база", true);

    PressUndo();
    EXPECT_EQ(Stored(), kBench);
    // The second undo restores Борщ, and the mark is back at position 3.
    EXPECT_EQ(MarksNow(), (Marks{0, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(Listed(), kBench);
    ExpectItems("Отменить", false, "Повторить: удаление рецепта «Борщ»", true);

    // A new change drops the steps that were taken back.
    ScriptYes();
    // Row 0 is Борщ again, because after the undo the list is the whole base.
    Trigger("MainMenu_DelRecept"); // row 0: Борщ again
    ExpectSeen(deleted);
    ExpectItems("Отменить: удаление рецепта «Борщ»", true, "Повторить", false);
    // The new delete dropped both steps that had been taken back, so Redo does nothing.
    PressRedo();
    ExpectSeen(deleted);
    // Two questions, one for each delete; undo and redo asked none.
    EXPECT_EQ(ModalsShown(), (QStringList{Q("FYesNo"), Q("FYesNo")}));
}

TEST_F(UndoTest, CtrlZStillOpensTheAddDialog) {
    MoveTo(0);
    ScriptYes();
    Trigger("MainMenu_DelRecept");
    ExpectItems("Отменить: удаление рецепта «Борщ»", true, "Повторить", false);
    const Seen deleted = Now();

    Script([](QDialog& d) {
        EXPECT_EQ(d.objectName(), Q("FAddRecept"));
        In<QPushButton>(d, "BitBtnNO").click();
    });
    // Ctrl+Z on the grid opens the add dialog; cancelling it with BitBtnNO leaves the base and the
    // undo step as they were.
    QTest::keyClick(Grid(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ModalsShown(), (QStringList{Q("FYesNo"), Q("FAddRecept")}));
    ExpectSeen(deleted);
    ExpectItems("Отменить: удаление рецепта «Борщ»", true, "Повторить", false);
}

TEST_F(UndoTest, BrowsingLeavesTheItemsAsTheyWere) {
    // A step to undo and one to redo: Уха added, then Борщ deleted and taken back.
    ScriptRecipe("Уха", "рыба", "Сварить.");
    Trigger("MainMenu_AddRecept");
    MoveTo(0);
    ScriptYes();
    Trigger("MainMenu_DelRecept");
    // After this undo, Undo would take back adding Уха and Redo would delete Борщ again.
    PressUndo();
    const char* const undo = "Отменить: добавление рецепта «Уха»";
    const char* const redo = "Повторить: удаление рецепта «Борщ»";
    ExpectItems(undo, true, redo, true);
    const std::string image = base::SerializeBase(Book().Store().Recepts());

    struct Case {
        const char* what;
        std::function<void()> user;
        Names listed;
    } cases[] = {
        {"sort",
         [this] { Trigger("MainMenu_Sort"); },
         {"Борщ", "Винегрет", "Квас", "Оливье", "Пицца", "Салат прочий", "Совет дня", "Сыр",
          "Уха"}},
        {"search",
         [this] {
             QLineEdit* field = Find<QLineEdit>("EPoisk1");
             QTest::mouseClick(field, Qt::LeftButton);
             // Typing each character as a key event goes through the field's own key handling,
             // unlike setText.
             for (QChar ch : Q("борщ")) {
                 QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch),
                                     Qt::NoModifier);
             }
             Find<QCheckBox>("CheckPoisk1")->setChecked(true);
             Find<QCheckBox>("CheckName")->setChecked(true);
             Find<QPushButton>("ButtonPoisk")->click();
         },
         {"Борщ"}},
        {"picker", [this] { Choose("CClass", "САЛАТЫ"); }, {"Оливье", "Винегрет", "Салат прочий"}},
        {"mark",
         [this] { Mark(2); }, // Винегрет, among the salads
         {"Оливье", "Винегрет", "Салат прочий"}},
        {"marked list", [this] { Trigger("MainMenu_Select"); }, {"Винегрет"}},
    };
    // The cases run in turn without a restart, so each builds on the last: Mark(2) acts on the
    // salads list the picker left, and the marked list holds only Винегрет.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.user();
        EXPECT_EQ(Listed(), c.listed);
        ExpectItems(undo, true, redo, true);
        // The image must stay equal even after Mark, so marks do not enter SerializeBase's output,
        // which is why Seen holds them separately.
        EXPECT_TRUE(base::SerializeBase(Book().Store().Recepts()) == image);
    }

    // The step to redo is still there.
    PressRedo();
    EXPECT_EQ(Stored(), (Names{"Оливье", "Винегрет", "Совет дня", "Пицца", "Квас", "Салат прочий",
                               "Сыр", "Уха"}));
    // Винегрет keeps the mark set while browsing, now at position 1 after Борщ is gone.
    EXPECT_EQ(MarksNow(), (Marks{0, 1, 0, 0, 0, 0, 0, 0}));
    ExpectItems("Отменить: удаление рецепта «Борщ»", true, "Повторить", false);
}

} // namespace
} // namespace timyanka::testing
