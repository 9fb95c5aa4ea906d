// The window "Добавление рецепта с веб-страницы": a saved page chosen with "Файл...", an
// address loaded from a server the test starts on 127.0.0.1, the recipe taken at once or
// picked from the list, and every refusal and failure told on the status line.
#include "dialogs/UImportWeb.h"
#include "editor_test_util.h"
#include "local_http_server.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

#include <chrono>

namespace timyanka::dialogs::testing {
namespace {

using timyanka::testing::LocalHttpServer;

constexpr int kPatience = 20000;

const char* const kUha = R"({"@context": "https://schema.org", "@type": "Recipe",
    "name": "Уха", "recipeIngredient": ["рыба", "соль"],
    "recipeInstructions": [{"@type": "HowToStep", "text": "Сварить."},
                           {"@type": "HowToStep", "text": "Посолить."}]})";
const char* const kShchi = R"({"@context": "https://schema.org", "@type": "Recipe",
    "name": "Щи", "recipeIngredient": ["капуста"],
    "recipeInstructions": [{"@type": "HowToStep", "text": "Варить долго."}]})";

// A page publishing these JSON-LD blocks.
std::string Page(std::initializer_list<const char*> blocks) {
    std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\">";
    for (const char* b : blocks) {
        page += "<script type=\"application/ld+json\">";
        page += b;
        page += "</script>";
    }
    return page + "</head><body><p>Вкусно!</p></body></html>";
}

class ImportWebDialog : public EditorTest {
protected:
    // The dialog's widgets.
    template <typename T> static T& Get(QDialog& d, const char* name) {
        return EditorForm::Get<T>(d, name);
    }
    static QString Status(QDialog& d) { return Get<QLabel>(d, "LabelStatus").text(); }
    static QStringList Listed(QDialog& d) {
        QStringList names;
        const QListWidget& list = Get<QListWidget>(d, "ListRecipes");
        for (int i = 0; i < list.count(); ++i) {
            names << list.item(i)->text();
        }
        return names;
    }
    static void Click(QDialog& d, const char* button) { Get<QPushButton>(d, button).click(); }
    static void TypeAddress(QDialog& d, const QString& address) {
        QLineEdit& edit = Get<QLineEdit>(d, "EditAddress");
        edit.clear();
        QTest::keyClicks(&edit, address);
    }

    // A saved page in the test's folder.
    QString SavedPage(const char* name, const std::string& bytes) {
        const std::string path = folder.file(name);
        timyanka::testing::WriteBytes(path, bytes);
        return QString::fromStdString(path);
    }

    // What the user does in the dialog's showing; the showing ends with the dialog's result.
    void User(std::function<void(QDialog&)> user) {
        platform.QueueModal([user = std::move(user)](QDialog& d) {
            user(d);
            return d.result();
        });
    }

    TempDir folder;
};

TEST_F(ImportWebDialog, FileButtonAsksForASavedPageOfTheWeb) {
    TFImportWeb dialog(platform, classes);
    const QString path = SavedPage("uha.html", Page({kUha}));
    platform.QueueOpenFile(std::nullopt);
    platform.QueueOpenFile(path);
    User([&](QDialog& d) {
        Click(d, "ButtonFile"); // cancelled
        EXPECT_EQ(Get<QLineEdit>(d, "EditAddress").text(), QString());
        Click(d, "ButtonFile");
        EXPECT_EQ(Get<QLineEdit>(d, "EditAddress").text(), path);
        Click(d, "ButtonCancel");
    });
    EXPECT_EQ(dialog.Execute(), std::nullopt);
    const auto files = platform.CallsOf(CallKind::OpenFile);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].args, (QStringList{Q("html"), Q("Веб-страница|*.html *.htm *.json")}));
    // The three patterns make one filter of the file dialog.
    EXPECT_EQ(platform::ToQtFilter(files[0].args[1]), Q("Веб-страница (*.html *.htm *.json)"));
}

TEST_F(ImportWebDialog, APageOfOneRecipeGivesItAtOnce) {
    TFImportWeb dialog(platform, classes);
    platform.QueueOpenFile(SavedPage("uha.html", Page({kUha})));
    User([&](QDialog& d) {
        Click(d, "ButtonFile");
        Click(d, "ButtonLoad");
    });
    const std::optional<webimport::ImportedRecipe> r = dialog.Execute();
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->recept.Name, W("Уха"));
    EXPECT_EQ(r->recept.Ingridient, (base::Lines{W("рыба"), W("соль")}));
    EXPECT_EQ(r->recept.Text, (base::Lines{W("Сварить."), W("Посолить.")}));
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(ImportWebDialog, ThePageOfSeveralRecipesListsThemForTheUserToPick) {
    TFImportWeb dialog(platform, classes);
    platform.QueueOpenFile(SavedPage("soups.json", std::string("[") + kUha + "," + kShchi + "]"));
    User([&](QDialog& d) {
        Click(d, "ButtonFile");
        Click(d, "ButtonLoad");
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(Listed(d), (QStringList{Q("Уха"), Q("Щи")}));
        EXPECT_EQ(Status(d), Q("Найдено рецептов: 2. Выберите рецепт и нажмите «Выбрать»."));
        EXPECT_TRUE(Get<QLabel>(d, "LabelReplaced").isHidden());
        QListWidget& list = Get<QListWidget>(d, "ListRecipes");
        EXPECT_EQ(list.currentRow(), 0);
        QTest::keyClick(&list, Qt::Key_Down);
        EXPECT_EQ(list.currentRow(), 1);
        Click(d, "ButtonOK");
    });
    const std::optional<webimport::ImportedRecipe> r = dialog.Execute();
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->recept.Name, W("Щи"));
    EXPECT_EQ(r->recept.Text, base::Lines{W("Варить долго.")});

    // The next showing starts without the list.
    User([&](QDialog& d) {
        EXPECT_TRUE(Listed(d).isEmpty());
        EXPECT_FALSE(Get<QPushButton>(d, "ButtonOK").isEnabled());
        EXPECT_EQ(Status(d), QString());
    });
    EXPECT_EQ(dialog.Execute(), std::nullopt);
}

TEST_F(ImportWebDialog, LostCharactersAreToldBeforeTheUserGoesOn) {
    TFImportWeb dialog(platform, classes);
    // "½" has a plain form in the code page, "✓" none.
    platform.QueueOpenFile(SavedPage("cake.html", Page({R"({"@type": "Recipe",
        "name": "Пирог ✓", "recipeIngredient": ["мука ½ стакана"],
        "recipeInstructions": "Испечь."})"})));
    User([&](QDialog& d) {
        Click(d, "ButtonFile");
        Click(d, "ButtonLoad");
        EXPECT_NE(d.result(), QDialog::Accepted);
        ASSERT_EQ(Listed(d).size(), 1);
        EXPECT_FALSE(Get<QLabel>(d, "LabelReplaced").isHidden());
        EXPECT_EQ(Get<QLabel>(d, "LabelReplaced").text(), Q("Заменено или пропущено знаков: 2"));
        Click(d, "ButtonOK");
    });
    const std::optional<webimport::ImportedRecipe> r = dialog.Execute();
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->replaced + r->dropped, 2);
}

TEST_F(ImportWebDialog, APageWithoutARecipeIsToldAndTheDialogStays) {
    TFImportWeb dialog(platform, classes);
    platform.QueueOpenFile(SavedPage("news.html", "<html><body><p>Новости</p></body></html>"));
    User([&](QDialog& d) {
        Click(d, "ButtonFile");
        Click(d, "ButtonLoad");
        EXPECT_EQ(Status(d), Q("На странице не найден рецепт."));
        EXPECT_TRUE(Listed(d).isEmpty());
        EXPECT_NE(d.result(), QDialog::Accepted);
    });
    EXPECT_EQ(dialog.Execute(), std::nullopt);
}

TEST_F(ImportWebDialog, OnlyAddressesOfTheWebAreLoaded) {
    TFImportWeb dialog(platform, classes);
    User([&](QDialog& d) {
        Click(d, "ButtonLoad");
        EXPECT_EQ(Status(d), Q("Введите адрес страницы или выберите сохранённую страницу "
                               "кнопкой «Файл...»."));
        for (const char* address :
             {"ftp://example.com/uha.html", "file:///etc/passwd", "example.com/uha",
              "javascript:alert(1)", "http://", "/home/user/uha.html"}) {
            SCOPED_TRACE(address);
            TypeAddress(d, Q(address));
            Click(d, "ButtonLoad");
            EXPECT_EQ(Status(d), Q("Адрес должен начинаться с http:// или https://."));
            EXPECT_FALSE(dialog.Loading());
            EXPECT_TRUE(Get<QProgressBar>(d, "ProgressLoad").isHidden());
        }
    });
    EXPECT_EQ(dialog.Execute(), std::nullopt);
}

class ImportWebNetwork : public ImportWebDialog {
protected:
    LocalHttpServer server;
};

TEST_F(ImportWebNetwork, AnAddressIsLoadedWithProgressAndItsRecipeTaken) {
    TFImportWeb dialog(platform, classes);
    server.Page("/uha", QByteArray::fromStdString(Page({kUha})));
    User([&](QDialog& d) {
        TypeAddress(d, server.Url("/uha").toString());
        Click(d, "ButtonLoad");
        EXPECT_TRUE(dialog.Loading());
        EXPECT_FALSE(Get<QProgressBar>(d, "ProgressLoad").isHidden());
        EXPECT_FALSE(Get<QPushButton>(d, "ButtonLoad").isEnabled());
        EXPECT_EQ(Status(d), Q("Загрузка страницы..."));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.Loading(); }, kPatience));
        EXPECT_TRUE(Get<QProgressBar>(d, "ProgressLoad").isHidden());
    });
    const std::optional<webimport::ImportedRecipe> r = dialog.Execute();
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->recept.Name, W("Уха"));
    // The address the page came from is the recipe's source.
    ASSERT_FALSE(r->recept.Text.empty());
    EXPECT_NE(r->recept.Text.back().find(server.Url("/uha").toString().toStdString()),
              std::string::npos);
}

TEST_F(ImportWebNetwork, FailuresAreToldOnTheStatusLine) {
    TFImportWeb dialog(platform, classes);
    server.Answer("/gone", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
    server.Page("/news", "<html><body>Новости</body></html>");
    User([&](QDialog& d) {
        for (const auto& [path, message] : {std::pair{"/gone", "Сервер ответил ошибкой 404."},
                                            std::pair{"/news", "На странице не найден рецепт."}}) {
            SCOPED_TRACE(path);
            TypeAddress(d, server.Url(path).toString());
            Click(d, "ButtonLoad");
            ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.Loading(); }, kPatience));
            EXPECT_EQ(Status(d), Q(message));
            EXPECT_NE(d.result(), QDialog::Accepted);
        }
    });
    EXPECT_EQ(dialog.Execute(), std::nullopt);
}

TEST_F(ImportWebNetwork, CancelWhileLoadingStopsTheTransferAndTheDialogStays) {
    TFImportWeb dialog(platform, classes);
    server.Page("/uha", QByteArray::fromStdString(Page({kUha})));
    QSignalSpy closed(&dialog, &QDialog::finished);
    User([&](QDialog& d) {
        // "Отмена" and Escape alike, each while a page that never comes loads.
        for (int key : {0, int(Qt::Key_Escape)}) {
            const qsizetype asked = server.Requests().size();
            TypeAddress(d, server.Url("/silent").toString());
            Click(d, "ButtonLoad");
            ASSERT_TRUE(dialog.Loading());
            // The request is on its way when the user cancels.
            ASSERT_TRUE(QTest::qWaitFor([&] { return server.Requests().size() == asked + 1; }));
            ASSERT_EQ(server.OpenConnections(), 1);
            if (key == 0) {
                Click(d, "ButtonCancel");
            } else {
                QTest::keyClick(&d, Qt::Key_Escape);
            }
            EXPECT_FALSE(dialog.Loading());
            EXPECT_EQ(Status(d), Q("Загрузка прервана."));
            EXPECT_TRUE(Get<QProgressBar>(d, "ProgressLoad").isHidden());
            EXPECT_TRUE(Get<QPushButton>(d, "ButtonLoad").isEnabled());
            EXPECT_EQ(closed.count(), 0);
            EXPECT_TRUE(QTest::qWaitFor([&] { return server.OpenConnections() == 0; }));
        }
        // The dialog goes on working: the next page comes.
        TypeAddress(d, server.Url("/uha").toString());
        Click(d, "ButtonLoad");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.Loading(); }, kPatience));
    });
    const std::optional<webimport::ImportedRecipe> r = dialog.Execute();
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->recept.Name, W("Уха"));

    // Without a transfer, "Отмена" closes the dialog.
    User([&](QDialog& d) { Click(d, "ButtonCancel"); });
    EXPECT_EQ(dialog.Execute(), std::nullopt);
    EXPECT_EQ(closed.count(), 2);
}

TEST_F(ImportWebNetwork, TheWindowsCloseButtonStopsTheLoadingAndClosesTheDialog) {
    TFImportWeb dialog(platform, classes);
    QSignalSpy closed(&dialog, &QDialog::finished);
    User([&](QDialog& d) {
        d.show(); // on the screen, as a real showing is
        TypeAddress(d, server.Url("/silent").toString());
        Click(d, "ButtonLoad");
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.Requests().size() == 1; }));
        d.close();
        EXPECT_FALSE(dialog.Loading());
        EXPECT_TRUE(d.isHidden());
        EXPECT_EQ(closed.count(), 1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.OpenConnections() == 0; }));
    });
    EXPECT_EQ(dialog.Execute(), std::nullopt);
}

} // namespace
} // namespace timyanka::dialogs::testing
