#include "dialogs/UImportWeb.h"

#include "dialogs/ReceptEditor.h"
#include "ui_UImportWeb.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace timyanka::dialogs {

namespace {

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The typed address when it is one of the web: http or https with a host.
std::optional<QUrl> WebAddress(const QString& typed) {
    const QUrl url(typed.trimmed());
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))) {
        return std::nullopt;
    }
    return url;
}

int32_t LostCharacters(const webimport::ImportedRecipe& r) {
    return r.replaced + r.dropped;
}

} // namespace

platform::FileDialogOptions SavedPageDialog() {
    return {QStringLiteral("html"), Text("Веб-страница|*.html *.htm *.json")};
}

QString ReplacedMessage(int32_t count) {
    return Text("Заменено или пропущено знаков: %1").arg(count);
}

TFImportWeb::TFImportWeb(platform::Platform& platform,
                         const classification::Classification& classes, QWidget* parent,
                         const FetchLimits& limits)
    : QDialog(parent), platform_(platform), classes_(classes),
      ui_(std::make_unique<Ui::TFImportWeb>()), fetch_(new WebFetch(limits, this)) {
    ui_->setupUi(this);
    ui_->ProgressLoad->hide();
    ui_->LabelReplaced->hide();

    connect(ui_->ButtonFile, &QPushButton::clicked, this, &TFImportWeb::ButtonFileClick);
    connect(ui_->ButtonLoad, &QPushButton::clicked, this, &TFImportWeb::ButtonLoadClick);
    connect(ui_->ButtonOK, &QPushButton::clicked, this, &TFImportWeb::ButtonOKClick);
    connect(ui_->ButtonCancel, &QPushButton::clicked, this, &TFImportWeb::reject);
    connect(ui_->ListRecipes, &QListWidget::currentRowChanged, this, &TFImportWeb::RecipeChosen);
    connect(ui_->ListRecipes, &QListWidget::itemDoubleClicked, this, &TFImportWeb::ButtonOKClick);
    connect(fetch_, &WebFetch::finished, this, &TFImportWeb::Fetched);
    connect(fetch_, &WebFetch::failed, this, &TFImportWeb::FetchFailed);
    connect(fetch_, &WebFetch::progress, this, &TFImportWeb::FetchProgress);
}

TFImportWeb::~TFImportWeb() = default;

std::optional<webimport::ImportedRecipe> TFImportWeb::Execute() {
    picked_.reset();
    ClearRecipes();
    SetStatus({});
    SetLoading(false);
    setResult(QDialog::Rejected);
    ui_->EditAddress->setFocus();
    const int result = platform_.ShowModal(*this);
    // However the showing ended, nothing goes on loading behind a closed dialog.
    fetch_->cancel();
    SetLoading(false);
    ClearRecipes();
    if (result != QDialog::Accepted) {
        return std::nullopt;
    }
    return std::exchange(picked_, std::nullopt);
}

bool TFImportWeb::Loading() const {
    return fetch_->isRunning();
}

void TFImportWeb::reject() {
    if (Loading()) {
        fetch_->cancel();
        SetLoading(false);
        SetStatus(Text("Загрузка прервана."));
        return;
    }
    QDialog::reject();
}

void TFImportWeb::closeEvent(QCloseEvent* event) {
    fetch_->cancel();
    SetLoading(false);
    QDialog::closeEvent(event);
}

void TFImportWeb::ButtonFileClick() {
    if (const std::optional<QString> path = platform_.GetOpenFileName(this, SavedPageDialog())) {
        file_ = QDir::toNativeSeparators(*path);
        ui_->EditAddress->setText(file_);
        SetStatus(Text("Нажмите «Загрузить», чтобы прочитать страницу."));
    }
}

void TFImportWeb::ButtonLoadClick() {
    if (Loading()) {
        return;
    }
    ClearRecipes();
    const QString typed = ui_->EditAddress->text().trimmed();
    if (typed.isEmpty()) {
        SetStatus(Text("Введите адрес страницы или выберите сохранённую страницу кнопкой "
                       "«Файл...»."));
        return;
    }
    if (!file_.isEmpty() && typed == file_) {
        LoadFile(file_);
        return;
    }
    const std::optional<QUrl> url = WebAddress(typed);
    if (!url) {
        SetStatus(Text("Адрес должен начинаться с http:// или https://."));
        return;
    }
    SetStatus(Text("Загрузка страницы..."));
    SetLoading(true);
    fetch_->start(*url);
}

void TFImportWeb::ButtonOKClick() {
    const int row = ui_->ListRecipes->currentRow();
    if (row >= 0 && static_cast<std::size_t>(row) < recipes_.size()) {
        Take(static_cast<std::size_t>(row));
    }
}

void TFImportWeb::RecipeChosen(int row) {
    const bool valid = row >= 0 && static_cast<std::size_t>(row) < recipes_.size();
    ui_->ButtonOK->setEnabled(valid);
    const int32_t lost = valid ? LostCharacters(recipes_[static_cast<std::size_t>(row)]) : 0;
    ui_->LabelReplaced->setText(lost > 0 ? ReplacedMessage(lost) : QString());
    ui_->LabelReplaced->setVisible(lost > 0);
}

void TFImportWeb::Fetched(const QByteArray& page, const QUrl& finalUrl) {
    SetLoading(false);
    ReadPage(std::string_view(page.constData(), static_cast<std::size_t>(page.size())),
             finalUrl.toDisplayString().toStdString());
}

void TFImportWeb::FetchFailed(const QString& message) {
    SetLoading(false);
    SetStatus(message);
}

void TFImportWeb::FetchProgress(qint64 received, qint64 total) {
    QProgressBar& bar = *ui_->ProgressLoad;
    if (total <= 0) {
        bar.setRange(0, 0); // a length not announced: the bar just runs
        return;
    }
    bar.setRange(0, 1000);
    bar.setValue(static_cast<int>(std::min<qint64>(received, total) * 1000 / total));
}

void TFImportWeb::LoadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        SetStatus(Text("Файл не удается открыть! :("));
        return;
    }
    // One byte over the limit is enough for the reader to refuse the page.
    const QByteArray page = file.read(static_cast<qint64>(webimport::kMaxPageBytes) + 1);
    ReadPage(std::string_view(page.constData(), static_cast<std::size_t>(page.size())), {});
}

void TFImportWeb::ReadPage(std::string_view page, const std::string& pageUrl) {
    webimport::PageResult result = webimport::ReadRecipePage(page, pageUrl, classes_);
    if (result.status != webimport::PageStatus::Ok || result.recipes.empty()) {
        const webimport::PageStatus status = result.status == webimport::PageStatus::Ok
                                                 ? webimport::PageStatus::NoRecipe
                                                 : result.status;
        SetStatus(QString::fromStdString(webimport::PageMessage(status)));
        return;
    }
    recipes_ = std::move(result.recipes);
    if (recipes_.size() == 1 && LostCharacters(recipes_.front()) == 0) {
        Take(0);
        return;
    }
    for (const webimport::ImportedRecipe& r : recipes_) {
        ui_->ListRecipes->addItem(Shown(r.recept.Name));
    }
    ui_->ListRecipes->setEnabled(true);
    ui_->ListRecipes->setCurrentRow(0);
    ui_->ButtonLoad->setDefault(false);
    ui_->ButtonOK->setDefault(true);
    ui_->ListRecipes->setFocus();
    SetStatus(
        Text("Найдено рецептов: %1. Выберите рецепт и нажмите «Выбрать».").arg(recipes_.size()));
}

void TFImportWeb::ClearRecipes() {
    recipes_.clear();
    ui_->ListRecipes->clear();
    ui_->ListRecipes->setEnabled(false);
    RecipeChosen(-1);
    ui_->ButtonOK->setDefault(false);
    ui_->ButtonLoad->setDefault(true);
}

void TFImportWeb::SetLoading(bool loading) {
    ui_->EditAddress->setEnabled(!loading);
    ui_->ButtonFile->setEnabled(!loading);
    ui_->ButtonLoad->setEnabled(!loading);
    ui_->ProgressLoad->setVisible(loading);
    if (loading) {
        ui_->ProgressLoad->setRange(0, 0);
    }
}

void TFImportWeb::SetStatus(const QString& text) {
    ui_->LabelStatus->setText(text);
}

void TFImportWeb::Take(std::size_t index) {
    picked_ = recipes_[index];
    accept();
}

} // namespace timyanka::dialogs
