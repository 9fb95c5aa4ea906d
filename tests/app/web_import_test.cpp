// "Дополнительно › Добавить рецепт с веб-страницы...": from the menu through the import
// dialog into the filled add dialog, and from its OK into the base and the list; nothing
// enters the base without that OK.
#include "app_fixture.h"

#include "../dialogs/local_http_server.h"

#include <QListWidget>
#include <QMenu>
#include <QMenuBar>

namespace timyanka::testing {
namespace {

using platform::testing::CallKind;
using Names = std::vector<std::string>;

const Names kBench = {"Борщ",  "Оливье", "Винегрет",     "Совет дня",
                      "Пицца", "Квас",   "Салат прочий", "Сыр"};

// A soup of the bench's Ukrainian cuisine with the sub-class "Второй".
const char* const kUha = R"({"@context": "https://schema.org", "@type": "Recipe",
    "name": "Уха", "recipeCuisine": "Украинская кухня", "recipeCategory": ["Супы", "Второй"],
    "recipeIngredient": ["рыба", "соль"],
    "recipeInstructions": [{"@type": "HowToStep", "text": "Сварить."},
                           {"@type": "HowToStep", "text": "Посолить."}]})";
const char* const kShchi = R"({"@context": "https://schema.org", "@type": "Recipe",
    "name": "Щи", "recipeIngredient": ["капуста"],
    "recipeInstructions": [{"@type": "HowToStep", "text": "Варить долго."}]})";

std::string HtmlPage(const std::string& jsonLd) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Рецепты</title>"
           "<script type=\"application/ld+json\">" +
           jsonLd + "</script></head><body><h1>Рецепты</h1></body></html>";
}

class WebImportTest : public ScriptedWindowTest {
protected:
    // A page saved in the test's folder (UTF-8).
    QString SavedPage(const char* name, const std::string& utf8) {
        WriteBytes(File(name), utf8);
        return QString::fromStdString(File(name));
    }
    // The user chooses the saved page with "Файл..." and loads it.
    void ScriptImportFile(const QString& path, std::function<void(QDialog&)> then = {}) {
        platform_.QueueOpenFile(path);
        Script([then = std::move(then)](QDialog& d) {
            EXPECT_EQ(d.objectName(), Q("FImportWeb"));
            In<QPushButton>(d, "ButtonFile").click();
            In<QPushButton>(d, "ButtonLoad").click();
            if (then) {
                then(d);
            }
        });
    }
    QString UndoCaption() { return Find<QAction>("MainMenu_Undo")->text(); }
};

TEST_F(WebImportTest, TheCommandStandsRightAfterAddingFromAnotherBase) {
    const QAction* a = Find<QAction>("MainMenu_ImportWeb");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(), Q("Добавить рецепт с веб-страницы..."));
    EXPECT_TRUE(a->shortcut().isEmpty());
    const QList<QAction*> extra = Window().menuBar()->actions()[3]->menu()->actions();
    ASSERT_EQ(extra.size(), 5);
    EXPECT_EQ(extra[1], Find<QAction>("MainMenu_AddBase"));
    EXPECT_EQ(extra[2], a);
    EXPECT_TRUE(extra[3]->isSeparator());
}

TEST_F(WebImportTest, ASavedPageGoesThroughTheFilledAddDialogIntoTheBaseAndTheList) {
    ScriptImportFile(SavedPage("uha.html", HtmlPage(kUha)));
    Script([](QDialog& d) {
        EXPECT_EQ(d.objectName(), Q("FAddRecept"));
        EXPECT_EQ(In<QLineEdit>(d, "EditName").text(), Q("Уха"));
        EXPECT_EQ(In<QPlainTextEdit>(d, "MemoIngridient").toPlainText(), Q("рыба\nсоль"));
        EXPECT_EQ(In<QPlainTextEdit>(d, "MemoRecept").toPlainText(), Q("Сварить.\nПосолить."));
        EXPECT_EQ(In<QComboBox>(d, "CNational").currentText(), Q("Украинская"));
        EXPECT_EQ(In<QComboBox>(d, "CClass").currentText(), Q("СУПЫ"));
        EXPECT_FALSE(In<QComboBox>(d, "C1Ur").isHidden());
        EXPECT_EQ(In<QComboBox>(d, "C1Ur").currentText(), Q("Второй"));
        // Not on the page: the add dialog's preset.
        EXPECT_EQ(In<QComboBox>(d, "COsoboe").currentText(), Q("Детское"));
        In<QPushButton>(d, "BitBtnOK").click();
    });
    Trigger("MainMenu_ImportWeb");
    EXPECT_EQ(ModalsShown(), (QStringList{Q("FImportWeb"), Q("FAddRecept")}));
    const auto files = platform_.CallsOf(CallKind::OpenFile);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].args.value(1), Q("Веб-страница|*.html *.htm *.json"));

    ASSERT_EQ(Book().ReceptCount(), 9);
    const base::TRecept& r = Book().Recept(8);
    EXPECT_EQ(r.Name, W("Уха"));
    EXPECT_EQ(r.Ingridient, (base::Lines{W("рыба"), W("соль")}));
    EXPECT_EQ(r.Text, (base::Lines{W("Сварить."), W("Посолить.")}));
    EXPECT_EQ(r.National, 2);
    EXPECT_EQ(r.Class, 4);
    EXPECT_EQ(r.PodClass, 3);
    EXPECT_EQ(r.Osoboe, 1);
    EXPECT_EQ(r.Selected, 0);
    Names all = kBench;
    all.push_back("Уха");
    EXPECT_EQ(Listed(), all);
    EXPECT_EQ(Cell(8, 1), Q("Уха"));
    EXPECT_EQ(LabelText("StatusSpisok"), Q("В базе 9 рецептов! Отсортировано 9 рецептов!"));
    EXPECT_EQ(Book().UndoTitle(), "добавление рецепта «Уха»");
    EXPECT_EQ(UndoCaption(), Q("Отменить: добавление рецепта «Уха»"));
    EXPECT_TRUE(Messages().isEmpty());

    // One step of the history.
    Trigger("MainMenu_Undo");
    EXPECT_EQ(Book().ReceptCount(), 8);
    EXPECT_EQ(Listed(), kBench);
    EXPECT_FALSE(Book().CanUndo());
}

TEST_F(WebImportTest, OfAPageWithTwoRecipesTheUserPicksTheSecond) {
    ScriptImportFile(
        SavedPage("soups.html", HtmlPage(std::string("[") + kUha + ", " + kShchi + "]")),
        [](QDialog& d) {
            QListWidget& list = In<QListWidget>(d, "ListRecipes");
            ASSERT_EQ(list.count(), 2);
            EXPECT_EQ(list.item(0)->text(), Q("Уха"));
            EXPECT_EQ(list.item(1)->text(), Q("Щи"));
            QTest::keyClick(&list, Qt::Key_Down);
            In<QPushButton>(d, "ButtonOK").click();
        });
    Script([](QDialog& d) {
        EXPECT_EQ(In<QLineEdit>(d, "EditName").text(), Q("Щи"));
        EXPECT_EQ(In<QPlainTextEdit>(d, "MemoIngridient").toPlainText(), Q("капуста"));
        // Nothing matched: the presets.
        EXPECT_EQ(In<QComboBox>(d, "CClass").currentText(), Q(" ДРУГОЙ"));
        In<QPushButton>(d, "BitBtnOK").click();
    });
    Trigger("MainMenu_ImportWeb");
    ASSERT_EQ(Book().ReceptCount(), 9);
    EXPECT_EQ(Book().Recept(8).Name, W("Щи"));
    EXPECT_EQ(Book().Recept(8).Class, 1);
    EXPECT_EQ(Listed().back(), "Щи");
    EXPECT_EQ(UndoCaption(), Q("Отменить: добавление рецепта «Щи»"));
}

TEST_F(WebImportTest, CancelInTheAddDialogLeavesTheBase) {
    const std::string before = BaseBytes();
    ScriptImportFile(SavedPage("uha.html", HtmlPage(kUha)));
    ScriptClick("BitBtnNO");
    Trigger("MainMenu_Select"); // a list of its own, which the rebuild replaces
    Trigger("MainMenu_ImportWeb");
    EXPECT_EQ(ModalsShown(), (QStringList{Q("FImportWeb"), Q("FAddRecept")}));
    EXPECT_EQ(BaseBytes(), before);
    EXPECT_FALSE(Book().CanUndo());
    EXPECT_EQ(Listed(), kBench);

    // The add command after it shows the usual empty dialog.
    Script([](QDialog& d) {
        EXPECT_EQ(In<QLineEdit>(d, "EditName").text(), QString());
        EXPECT_EQ(In<QPlainTextEdit>(d, "MemoRecept").toPlainText(), QString());
    });
    Trigger("MainMenu_AddRecept");
    EXPECT_EQ(BaseBytes(), before);
}

TEST_F(WebImportTest, CancelInTheImportDialogShowsNothingMoreAndKeepsTheAddress) {
    const std::string before = BaseBytes();
    Script([](QDialog& d) {
        QTest::keyClicks(&In<QLineEdit>(d, "EditAddress"), Q("https://example.com/uha"));
        In<QPushButton>(d, "ButtonCancel").click();
    });
    Trigger("MainMenu_ImportWeb");
    Script([](QDialog& d) {
        EXPECT_EQ(In<QLineEdit>(d, "EditAddress").text(), Q("https://example.com/uha"));
        In<QPushButton>(d, "ButtonCancel").click();
    });
    Trigger("MainMenu_ImportWeb");
    EXPECT_EQ(ModalsShown(), (QStringList{Q("FImportWeb"), Q("FImportWeb")}));
    EXPECT_EQ(BaseBytes(), before);
    EXPECT_TRUE(platform_.CallsOf(CallKind::OpenFile).empty());
}

TEST_F(WebImportTest, APageFromTheNetworkNamesItsSource) {
    LocalHttpServer server;
    server.Page("/uha", QByteArray::fromStdString(HtmlPage(kUha)));
    const QString address = server.Url("/uha").toString();
    Script([&](QDialog& d) {
        QTest::keyClicks(&In<QLineEdit>(d, "EditAddress"), address);
        In<QPushButton>(d, "ButtonLoad").click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return d.result() == QDialog::Accepted; }, 20000));
    });
    Script([&](QDialog& d) {
        EXPECT_EQ(In<QLineEdit>(d, "EditName").text(), Q("Уха"));
        EXPECT_EQ(In<QPlainTextEdit>(d, "MemoRecept").toPlainText(),
                  Q("Сварить.\nПосолить.\n\nИсточник: ") + address);
        In<QPushButton>(d, "BitBtnOK").click();
    });
    Trigger("MainMenu_ImportWeb");
    ASSERT_EQ(Book().ReceptCount(), 9);
    EXPECT_EQ(Book().Recept(8).Text.back(), W("Источник: ") + address.toStdString());
    EXPECT_EQ(server.Paths(), QList<QByteArray>{"/uha"});
}

} // namespace
} // namespace timyanka::testing
