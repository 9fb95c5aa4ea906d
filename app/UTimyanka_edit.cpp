// The commands of the "Редактирование" menu: adding, changing and deleting a recipe, and
// taking back or doing again a change of the base. The window then lists the base afresh
// against its pickers.
#include "app/UTimyanka.h"

#include "dialogs/recept_commands.h"
#include "text/cp1251.h"

#include <QAction>

namespace timyanka::app {

namespace {

bool DialogShown(dialogs::CommandResult r) {
    return r != dialogs::CommandResult::NotShown;
}

// "Отменить: удаление рецепта «Борщ»", or the bare verb when there is no step.
QString HistoryCaption(const char* verb, const std::string& step) {
    QString caption = QString::fromUtf8(verb);
    if (!step.empty()) {
        caption += QStringLiteral(": ") + QString::fromStdString(step);
    }
    return caption;
}

} // namespace

void TFGlobal::RebuildList() {
    BuildSpisok();
    ShowSpisok();
    FocusGrid();
}

void TFGlobal::ShowHistory() {
    undo_->setText(HistoryCaption("Отменить", book_.UndoTitle()));
    undo_->setEnabled(book_.CanUndo());
    redo_->setText(HistoryCaption("Повторить", book_.RedoTitle()));
    redo_->setEnabled(book_.CanRedo());
}

void TFGlobal::MainMenu_AddReceptClick() {
    if (DialogShown(dialogs::AddReceptCommand(*addRecept_))) {
        RebuildList();
    }
}

void TFGlobal::MainMenu_EditReceptClick() {
    const int32_t id = CurrentRowId();
    if (DialogShown(dialogs::EditReceptCommand(*redRecept_, platform_, book_.SpisokCount(), id))) {
        book_.SetCurrentRecept(id);
        RebuildList();
    }
}

void TFGlobal::MainMenu_DelReceptClick() {
    const dialogs::CommandResult r = dialogs::DeleteReceptCommand(
        *yesNo_, platform_, book_, book_.SpisokCount(), CurrentRowId());
    if (DialogShown(r)) {
        // Every recipe after a deleted one has a new Id now; the old list means nothing.
        RebuildList();
    }
}

void TFGlobal::MainMenu_UndoClick() {
    if (book_.Undo()) {
        RebuildList();
    }
}

void TFGlobal::MainMenu_RedoClick() {
    if (book_.Redo()) {
        RebuildList();
    }
}

} // namespace timyanka::app
