/*
 * Drives the main window's search panel through its widgets against an eight-recipe base and
 * checks which recipe names each search lists. SearchTest's SetUp writes the flag files and this
 * base, then starts the window. SetWord, SetWords and SetFields fill the five word fields, their
 * ticks and the three where-to-look ticks. Press clicks the search button, and SearchFor runs
 * these steps in turn and reads back the listed names. PanelWatch filters events on the notice
 * label, so a test creates it after the window is shown and before pressing.
 */
#include "app_fixture.h"

#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>

#include <initializer_list>

namespace timyanka::testing {
namespace {

using Names = std::vector<std::string>;

// Passes each UTF-8 literal through W, keeping their order; an empty initializer gives an empty
// list.
base::Lines Lines(std::initializer_list<const char*> utf8) {
    base::Lines out;
    for (const char* l : utf8) {
        out.push_back(W(l));
    }
    return out;
}

// Starts from MakeRecept's record for the name and class, then replaces its ingredient and text
// lines, so whatever MakeRecept put there is dropped.
base::TRecept Recept(const char* name, int32_t cls, std::initializer_list<const char*> ingridient,
                     std::initializer_list<const char*> text) {
    base::TRecept r = MakeRecept(name, cls);
    r.Ingridient = Lines(ingridient);
    r.Text = Lines(text);
    return r;
}

// The search bench, by Id; class 4 is "СУПЫ".
std::vector<base::TRecept> SearchRecepts() {
    // The trailing indices are the Ids that the tests rely on, for example Cell(4, 2) showing 5
    // for Салат летний and RowOf(7) picking Суп гороховый, so reordering entries changes those
    // expectations.
    return {
        Recept("Борщ украинский", 4, {"свёкла", "капуста"}, {"Сварить."}),     // 0
        Recept("Фасоль с грибами", 6, {"фасоль", "грибы"}, {"Потушить."}),     // 1
        Recept("Уха", 4, {"рыба", "лук"}, {"Сварить."}),                       // 2
        Recept("Курица жареная", 6, {"рис отварной", "масло"}, {"Обжарить."}), // 3
        Recept("Плов", 6, {"курица", "рис", "морковь"}, {"Тушить."}),          // 4
        Recept("Салат летний", 3, {"соль", "перец"}, {"Смешать."}),            // 5
        Recept("Компот", 13, {"вишня"}, {"Добавить мяту."}),                   // 6
        Recept("Суп гороховый", 4, {"горох"}, {"Сварить."}),                   // 7
    };
}

// Notes what Panel_Poisk goes through: how often it is shown, and its text whenever it is
// painted.
class PanelWatch : public QObject {
public:
    // The label must outlive the watcher, because the destructor removes the filter from it.
    explicit PanelWatch(QLabel* panel) : panel_(panel) { panel_->installEventFilter(this); }
    ~PanelWatch() override { panel_->removeEventFilter(this); }

    // Counts Show events, so a notice that was shown and hidden again before the check is still
    // seen.
    int shows = 0;
    // The label's text at each Paint event, in order; it only fills when the window is exposed and
    // the label really paints.
    QStringList paintedTexts;

protected:
    // Only observes: returning false passes every event on to the label unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == panel_ && event->type() == QEvent::Show) {
            ++shows;
        }
        if (watched == panel_ && event->type() == QEvent::Paint) {
            // Reads the text at paint time, so it holds what was on screen while the search ran,
            // not what is left afterwards.
            paintedTexts << panel_->text();
        }
        return false;
    }

private:
    QLabel* panel_;
};

class SearchTest : public MainWindowTest {
protected:
    // Flags and base are written before Start because Start reads them; the ASSERT ends the test
    // if the start is not Ok.
    void SetUp() override {
        WriteFlags(BenchFlags());
        WriteBase(File("BaseRecept.tmk"), SearchRecepts());
        ASSERT_EQ(Start(), app::StartStatus::Ok);
    }

    QCheckBox* Tick(const std::string& name) { return Find<QCheckBox>(name.c_str()); }
    // Field k is looked up by name, for example k = 2 gives EPoisk2; the matching tick is
    // CheckPoisk2.
    QLineEdit* Edit(int k) { return Find<QLineEdit>(("EPoisk" + std::to_string(k)).c_str()); }

    // Word field k (1 to 5) holds the text and is ticked or not.
    void SetWord(int k, const char* utf8, bool ticked = true) {
        Edit(k)->setText(Q(utf8));
        Tick("CheckPoisk" + std::to_string(k))->setChecked(ticked);
    }

    // The first fields hold these words and are ticked, the rest are empty and unticked.
    void SetWords(const std::vector<const char*>& words) {
        // Walks every field, so no word or tick from an earlier case survives: with {"курица",
        // "рис"}, fields 1 and 2 get the words and are ticked, and fields 3 to 5 are cleared and
        // unticked.
        for (int k = 1; k <= base::kMaxSearchWords; ++k) {
            const bool used = k <= static_cast<int>(words.size());
            // words is indexed only when used is true, so a shorter list is never read past its
            // end.
            SetWord(k, used ? words[static_cast<std::size_t>(k - 1)] : "", used);
        }
    }

    // Chooses which parts of a recipe are searched: the name, the ingredient lines and the text
    // lines.
    void SetFields(bool name, bool ingridient, bool text) {
        Tick("CheckName")->setChecked(name);
        Tick("CheckIngr")->setChecked(ingridient);
        Tick("CheckText")->setChecked(text);
    }

    void Press() { Find<QPushButton>("ButtonPoisk")->click(); }

    // Leaves the where-to-look ticks as they are; only the word fields are reset.
    Names SearchFor(const std::vector<const char*>& words) {
        SetWords(words);
        Press();
        return Listed();
    }

    // Focus, Show and Paint only happen on an exposed window, so tests about focus or the notice
    // call this first; a failed ASSERT here only returns from the helper.
    void ShowWindow() {
        Window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    }

    QLabel* Panel() { return Find<QLabel>("Panel_Poisk"); }
};

TEST_F(SearchTest, PanelStartsAsDesigned) {
    struct Box {
        const char* name;
        const char* caption;
        const char* hint;
        bool ticked;
    };
    const Box boxes[] = {
        {"CheckPoisk1", "", "", true},
        {"CheckPoisk2", "", "", false},
        {"CheckPoisk3", "", "", false},
        {"CheckPoisk4", "", "", false},
        {"CheckPoisk5", "", "", false},
        {"CheckName", "в названии рецепта", "проводить поиск по названию рецепта", true},
        {"CheckIngr", "по ингредиентам", "проводить поиск по ингредиентам рецепта", false},
        {"CheckText", "по тексту рецепта", "проводить поиск по тексту рецепта", false},
        {"CheckFlags", "Искать в текущем списке", "", true},
    };
    // SCOPED_TRACE tags any failure in this pass with the box's name.
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.name);
        QCheckBox* box = Tick(b.name);
        EXPECT_EQ(box->text(), Q(b.caption));
        EXPECT_EQ(box->toolTip(), Q(b.hint));
        EXPECT_EQ(box->isChecked(), b.ticked);
    }
    for (int k = 1; k <= base::kMaxSearchWords; ++k) {
        EXPECT_TRUE(Edit(k)->text().isEmpty());
        EXPECT_EQ(Edit(k)->maxLength(), 32767) << k; // QLineEdit's own: no limit of ours
        EXPECT_EQ(Edit(k)->validator(), nullptr) << k;
    }
    EXPECT_EQ(Find<QGroupBox>("PanelPoisk")->title(), Q(" П О И С К "));
    QPushButton* button = Find<QPushButton>("ButtonPoisk");
    EXPECT_EQ(button->text(), Q("Найти >>>"));
    EXPECT_EQ(button->toolTip(), Q("Начать поиск"));
    EXPECT_TRUE(button->font().bold());

    QLabel* panel = Panel();
    // Hidden until a search runs; the notice test counts on it being shown only then.
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(panel->font().family(), Q("Times New Roman"));
    EXPECT_EQ(panel->font().pixelSize(), 19);
    EXPECT_TRUE(panel->font().bold());
    EXPECT_EQ(panel->palette().color(QPalette::WindowText), QColor(Qt::red));
    // A lowered outer and a raised inner bevel of 5 pixels with 10 between them.
    EXPECT_EQ(panel->frameShape(), QFrame::Box);
    EXPECT_EQ(panel->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(panel->lineWidth(), 5);
    EXPECT_EQ(panel->midLineWidth(), 10);
}

TEST_F(SearchTest, WithoutAUsableWordOnlySaysSo) {
    ShowWindow();
    // Sorting first gives an order that a search would change, so an unchanged Spisok shows that
    // no search ran.
    Trigger("MainMenu_Sort");
    const std::vector<int32_t> before = Book().Spisok();
    const QString memo = MemoText("MemoRecept");
    // CheckPoisk1 is ticked and empty; EPoisk3 holds a word but is not ticked.
    SetWord(3, "суп", false);
    // The focus set here must still be on EPoisk3 after the message, so the refusal does not move
    // it.
    Edit(3)->setFocus();
    PanelWatch watch(Panel());
    Press();
    EXPECT_EQ(Messages(), QStringList{Q("Не отмечены слова для поиска!")});
    EXPECT_EQ(Book().Spisok(), before);
    EXPECT_EQ(Cell(0, 1), Q("Борщ украинский"));
    EXPECT_EQ(MemoText("MemoRecept"), memo);
    EXPECT_EQ(Window().focusWidget(), Edit(3));
    // No notice is shown when there is nothing to search for.
    EXPECT_EQ(watch.shows, 0);
    EXPECT_TRUE(Panel()->isHidden());
}

// The window is not shown here: nothing in this test depends on focus or painting.
TEST_F(SearchTest, WordsComeFromTickedFieldsThatAreNotEmpty) {
    SetWord(1, "", true);
    SetWord(2, "суп", true);
    SetWord(3, "борщ", false); // would leave nothing to find, were it used
    Press();
    // Only суп is used, because field 1 is empty and field 3 is unticked; names are searched
    // because CheckName starts ticked.
    EXPECT_EQ(Listed(), Names{"Суп гороховый"});
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(SearchTest, MatchingRule) {
    struct Case {
        std::vector<const char*> words;
        bool name, ingridient, text;
        Names found;
    };
    // For example, with курица and рис in names and ingredients, Курица жареная has курица only in
    // its name and рис only in its ingredients, so it is not found, while Плов has both in its
    // ingredients; льпер matches Салат летний because соль and перец join into сольперец.
    const Case cases[] = {
        // Case is ignored, fragments are found inside words.
        {{"БОРЩ"}, true, false, false, {"Борщ украинский"}},
        {{"сол"}, true, false, false, {"Фасоль с грибами"}},
        // The word is taken as typed, its leading blank included.
        {{" суп"}, true, false, false, {}},
        {{"суп"}, true, false, false, {"Суп гороховый"}},
        // All words in one field; fields do not add up.
        {{"курица", "рис"}, true, true, false, {"Плов"}},
        {{"жареная", "курица"}, true, false, false, {"Курица жареная"}},
        // Lines are joined with nothing between them.
        {{"льпер"}, false, true, false, {"Салат летний"}},
        {{"мяту"}, false, false, true, {"Компот"}},
        {{"мяту"}, false, true, false, {}},
        {{"вишня"}, false, false, true, {}},
        {{"сварить"}, false, false, true, {"Борщ украинский", "Уха", "Суп гороховый"}},
        // No field to look in: nothing is found, and nothing is said.
        {{"суп"}, false, false, false, {}},
        // A character Windows-1251 lacks cannot occur in the base.
        {{"суп", "ä"}, true, true, true, {}},
        {{"€"}, true, true, true, {}},
    };
    // Each case resets the ticks and all five fields, so no case leaks into the next; the trace
    // shows its first word.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.front());
        SetFields(c.name, c.ingridient, c.text);
        EXPECT_EQ(SearchFor(c.words), c.found);
    }
    // Messages are checked once after the loop, so a case that raised a message fails here rather
    // than inside its own pass.
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(SearchTest, InTheCurrentListEachSearchStartsFromThePickers) {
    Choose("CClass", "СУПЫ");
    Trigger("MainMenu_Sort");
    // Sorting puts the three soups in alphabetical order; the searches below narrow from this
    // class, not from each other's results.
    ASSERT_EQ(Listed(), (Names{"Борщ украинский", "Суп гороховый", "Уха"}));
    // The result keeps table order, not the sorted order on show.
    EXPECT_EQ(SearchFor({"у"}), (Names{"Борщ украинский", "Уха", "Суп гороховый"}));
    EXPECT_EQ(SearchFor({"борщ"}), Names{"Борщ украинский"});
    // After борщ left one recipe listed, уха still finds Уха, so each search starts again from the
    // picked class.
    EXPECT_EQ(SearchFor({"уха"}), Names{"Уха"});
    // Плов is in class 6, outside the picked soups, so nothing is found.
    EXPECT_EQ(SearchFor({"плов"}), Names{});
    // The second count is the list's length, 0 after the empty result.
    EXPECT_EQ(Find<QLabel>("StatusSpisok")->text(),
              Q("В базе 8 рецептов! Отсортировано 0 рецептов!"));
}

TEST_F(SearchTest, ThroughTheWholeBaseThePickersKeepTheirChoice) {
    Choose("CClass", "СУПЫ");
    // Unticking CheckFlags makes the search cover the whole base whatever the class picker holds.
    Tick("CheckFlags")->setChecked(false);
    // Every name containing а, in Id order 0, 1, 2, 3 and 5, across classes.
    EXPECT_EQ(SearchFor({"а"}), (Names{"Борщ украинский", "Фасоль с грибами", "Уха",
                                       "Курица жареная", "Салат летний"}));
    // The picker and the class filter stay on soups even though the result spans other classes.
    EXPECT_EQ(Picker("CClass")->currentText(), Q("СУПЫ"));
    EXPECT_EQ(Book().Filters().Class, 4);
    EXPECT_EQ(Cell(0, 1), Q("Борщ украинский"));
    // Row 4 is Салат летний with Id 5, so the Id column follows the result, not the row number.
    EXPECT_EQ(Cell(4, 2), Q("5"));
    EXPECT_EQ(Find<QLabel>("StatusSpisok")->text(),
              Q("В базе 8 рецептов! Отсортировано 5 рецептов!"));
}

TEST_F(SearchTest, FindsWhatWasChangedInTheStoreSinceTheLastSearch) {
    Tick("CheckFlags")->setChecked(false);
    ASSERT_EQ(SearchFor({"суп"}), Names{"Суп гороховый"});
    // The user adds, changes and deletes recipes with the editing commands.
    ScriptRecipe("Грибной суп", "грибы", "Сварить.");
    Trigger("MainMenu_AddRecept");
    // The recipe added after the last search is found, listed after Суп гороховый.
    EXPECT_EQ(SearchFor({"суп"}), (Names{"Суп гороховый", "Грибной суп"}));
    // The list is the last search's result, and RowOf(7) picks Суп гороховый in it.
    MoveTo(RowOf(7));
    Script([](QDialog& d) {
        In<QLineEdit>(d, "EditName").setText(Q("Гороховая похлёбка"));
        In<QPushButton>(d, "BitBtnOK").click();
    });
    Trigger("MainMenu_EditRecept");
    // Once renamed it no longer matches суп, while its new name is found.
    EXPECT_EQ(SearchFor({"суп"}), Names{"Грибной суп"});
    EXPECT_EQ(SearchFor({"похлёбка"}), Names{"Гороховая похлёбка"});
    Choose("CClass", " ВСЕ"); // the whole base listed again
    MoveTo(RowOf(0));
    // Button1 answers the delete question; the count of 8 follows one add and one delete on eight
    // recipes.
    ScriptClick("Button1");
    Trigger("MainMenu_DelRecept");
    ASSERT_EQ(Book().ReceptCount(), 8);
    EXPECT_EQ(SearchFor({"суп"}), Names{"Грибной суп"});
    // The only match now has Id 7, the last position of the eight, so Ids follow store positions
    // after the delete.
    EXPECT_EQ(Book().Spisok(), std::vector<int32_t>{7});
    // The deleted Борщ is no longer found.
    EXPECT_EQ(SearchFor({"борщ"}), Names{});
}

TEST_F(SearchTest, MarksSurviveASearch) {
    Mark(7);
    Mark(1);
    EXPECT_EQ(SearchFor({"суп"}), Names{"Суп гороховый"});
    // Checked while the current row is Суп гороховый, which Mark(7) marked.
    EXPECT_EQ(Find<QPushButton>("ButtonSelect")->text(), Q("ВЫБРАН"));
    EXPECT_EQ(SearchFor({"горох"}), Names{"Суп гороховый"});
    Trigger("MainMenu_Select");
    // Both marks survived two searches, and the marked list keeps Id order.
    EXPECT_EQ(Listed(), (Names{"Фасоль с грибами", "Суп гороховый"}));
}

TEST_F(SearchTest, TheNoticeIsShownAndDrawnWhileTheSearchRuns) {
    ShowWindow();
    Edit(1)->setFocus();
    PanelWatch watch(Panel());
    SetWords({"суп"});
    Press();
    EXPECT_EQ(Listed(), Names{"Суп гороховый"});
    // One search shows the notice exactly once.
    EXPECT_EQ(watch.shows, 1);
    ASSERT_FALSE(watch.paintedTexts.isEmpty());
    // The first paint carries the notice text, so it was painted before the search finished and
    // hid the label.
    EXPECT_EQ(watch.paintedTexts.front(), Q("Идет поиск... Ждите..."));
    EXPECT_TRUE(Panel()->isHidden());
    // Afterwards the grid has the focus instead of the word field, and the ingredient memo shows
    // the found recipe's ingredients.
    EXPECT_EQ(Window().focusWidget(), Grid());
    EXPECT_EQ(MemoText("MemoIngridient"), Q("горох"));
}

TEST_F(SearchTest, EnterInAWordFieldStartsNothing) {
    ShowWindow();
    // Both a word and an empty field, each with Return and Enter: all 8 recipes stay listed and no
    // message appears, so neither key started a search.
    for (const char* word : {"суп", ""}) {
        SetWords({word});
        QTest::keyClick(Edit(1), Qt::Key_Return);
        QTest::keyClick(Edit(1), Qt::Key_Enter);
    }
    EXPECT_EQ(Book().SpisokCount(), 8);
    EXPECT_TRUE(Messages().isEmpty());
}

} // namespace
} // namespace timyanka::testing
