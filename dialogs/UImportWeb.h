// TFImportWeb, the window "Добавление рецепта с веб-страницы": the user gives the address of
// a page with a recipe (http or https) or picks a page saved on disk, the page is read, and
// the user picks one of its recipes, which then goes to the add dialog. Nothing enters the
// base here.
#pragma once

#include "classification/classification.h"
#include "dialogs/web_fetch.h"
#include "platform/platform.h"
#include "webimport/recipe_page.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Ui {
class TFImportWeb;
}

namespace timyanka::dialogs {

// The open-file dialog of "Файл...".
platform::FileDialogOptions SavedPageDialog();

// "Заменено или пропущено знаков: N".
QString ReplacedMessage(int32_t count);

class TFImportWeb final : public QDialog {
    Q_OBJECT

public:
    // `classes` is the vocabulary the recipes' classification is matched against; it
    // outlives the dialog.
    TFImportWeb(platform::Platform& platform, const classification::Classification& classes,
                QWidget* parent = nullptr, const FetchLimits& limits = {});
    ~TFImportWeb() override;

    // Shows the dialog modally; the recipe the user picked, or nothing when the dialog was
    // closed without one. The address stays for the next showing.
    std::optional<webimport::ImportedRecipe> Execute();

    bool Loading() const;

public slots:
    // "Отмена" and Escape: while a page loads, the transfer stops and the dialog stays;
    // otherwise the dialog closes.
    void reject() override;

protected:
    // The window's close button closes the dialog, loading or not.
    void closeEvent(QCloseEvent* event) override;

private:
    void ButtonFileClick();
    void ButtonLoadClick();
    void ButtonOKClick();
    void RecipeChosen(int row);

    void Fetched(const QByteArray& page, const QUrl& finalUrl);
    void FetchFailed(const QString& message);
    void FetchProgress(qint64 received, qint64 total);

    void LoadFile(const QString& path);
    // Reads the page's recipes: the only one without lost characters is taken at once,
    // otherwise they are listed for the user to pick.
    void ReadPage(std::string_view page, const std::string& pageUrl);
    void ClearRecipes();
    void SetLoading(bool loading);
    void SetStatus(const QString& text);
    void Take(std::size_t index);

    platform::Platform& platform_;
    const classification::Classification& classes_;
    std::unique_ptr<Ui::TFImportWeb> ui_;
    WebFetch* fetch_; // owned by this dialog
    // The saved page "Файл..." chose, loaded while the address field shows its path.
    QString file_;
    std::vector<webimport::ImportedRecipe> recipes_;
    std::optional<webimport::ImportedRecipe> picked_;
};

} // namespace timyanka::dialogs
