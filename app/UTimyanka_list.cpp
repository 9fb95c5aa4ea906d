// The list grid and the detail pane of the main window: building and showing the list,
// showing the current recipe, marking and sorting.
#include "app/UTimyanka.h"

#include "app/SpisokModel.h"
#include "app/design_fonts.h"
#include "app/recept_detail.h"
#include "app/status_panels.h"
#include "text/cp1251.h"
#include "ui_UTimyanka.h"

#include <QLabel>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace timyanka::app {

namespace {

QString ToQt(std::string_view cp1251) {
    return QString::fromStdString(text::Cp1251ToUtf8(cp1251));
}

QString JoinLines(const base::LineBlock& lines) {
    QStringList out;
    out.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string_view l : lines) {
        out << ToQt(l);
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace

void TFGlobal::BuildSpisok() {
    book_.BuildSpisok(CurrentPickerTexts());
}

void TFGlobal::ShowSpisok() {
    spisokStatus_->setText(SpisokStatusText(book_.ReceptCount(), book_.SpisokCount()));
    {
        // The grid's own move to its first row is not the user's: the pane is refreshed
        // below, and only for a list that is not empty.
        fillingGrid_ = true;
        model_->SetIds(book_.Spisok());
        QTableView& grid = *ui_->SGSpisok;
        grid.setCurrentIndex(model_->index(0, SpisokModel::ColumnName));
        grid.scrollToTop();
        fillingGrid_ = false;
    }
    ui_->MemoIngridient->clear();
    ui_->MemoRecept->clear();
    if (book_.SpisokCount() > 0) {
        ShowRecept();
    }
    ShowHistory();
}

int32_t TFGlobal::CurrentRowId() const {
    const QModelIndex current = ui_->SGSpisok->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    const QVariant id = model_->index(row, SpisokModel::ColumnId).data(SpisokModel::IdRole);
    return id.isValid() ? id.toInt() : -1;
}

void TFGlobal::ShowRecept() {
    ui_->MemoIngridient->show();
    ReceptDetail d = BareDetail();
    ui_->LNation->setText(ToQt(d.Nation));
    ui_->LClass->setText(ToQt(d.Class));
    ui_->LPodClass->setText(ToQt(d.PodClass));
    ui_->LOsoboe->setText(ToQt(d.Osoboe));
    const int32_t id = CurrentRowId();
    if (!book_.IsRecept(id)) {
        return;
    }
    const base::TRecept& r = book_.Recept(id);
    ui_->MemoRecept->setPlainText(JoinLines(r.Text));
    ui_->MemoIngridient->setPlainText(JoinLines(r.Ingridient));
    d = DescribeRecept(r, classes_);
    ui_->LNation->setText(ToQt(d.Nation));
    ui_->LClass->setText(ToQt(d.Class));
    ui_->LPodClass->setText(ToQt(d.PodClass));
    ui_->LOsoboe->setText(ToQt(d.Osoboe));
    ui_->MemoIngridient->setVisible(d.ShowIngridient);
    book_.SetCurrentRecept(id);
    const bool marked = r.Selected != 0;
    ui_->ButtonSelect->setText(marked ? QStringLiteral("ВЫБРАН") : QStringLiteral("Выбрать"));
    ui_->ButtonSelect->setFont(SansSerifFont(11, marked));
}

void TFGlobal::SGSpisokClick() {
    ShowRecept();
}

void TFGlobal::SGSpisokSelectCell() {
    if (!fillingGrid_) {
        ShowRecept();
    }
}

void TFGlobal::ButtonSelectClick() {
    if (book_.SpisokCount() == 0 || !book_.ToggleMark(book_.CurrentRecept())) {
        return;
    }
    ShowRecept();
    FocusGrid();
}

void TFGlobal::MainMenu_SelectClick() {
    book_.ListMarked();
    ShowSpisok();
    FocusGrid();
}

void TFGlobal::N14Click() {
    book_.ClearMarks();
    ShowSpisok();
    FocusGrid();
}

void TFGlobal::MainMenu_SortClick() {
    book_.SortSpisok([this](std::span<const std::string_view> names) {
        std::vector<QString> texts;
        texts.reserve(names.size());
        for (std::string_view name : names) {
            texts.push_back(ToQt(std::string(name)));
        }
        return platform_.NameCollator().SortOrder(texts);
    });
    ShowSpisok();
    FocusGrid();
}

} // namespace timyanka::app
