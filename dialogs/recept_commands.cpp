#include "dialogs/recept_commands.h"

#include "cookbook/current_check.h"
#include "dialogs/UAddRecept.h"
#include "dialogs/URedRecept.h"
#include "dialogs/UYesNo.h"

namespace timyanka::dialogs {

namespace {

CommandResult FromDialog(int result) {
    return result == QDialog::Accepted ? CommandResult::Done : CommandResult::Cancelled;
}

// Whether the command has a recipe to work on; says so when the base is empty.
bool HasRecept(platform::Platform& platform, QWidget* parent, const cookbook::Cookbook& book,
               int32_t spisokCount, int32_t currentRecept) {
    switch (cookbook::CheckCurrent(spisokCount, book.ReceptCount())) {
    case cookbook::CurrentCheck::NothingListed:
        return false;
    case cookbook::CurrentCheck::EmptyBase:
        platform.ShowMessage(parent, QString::fromStdString(cookbook::EmptyBaseMessage()));
        return false;
    case cookbook::CurrentCheck::Ready:
        break;
    }
    return book.IsRecept(currentRecept);
}

} // namespace

CommandResult AddReceptCommand(TFAddRecept& dialog) {
    return FromDialog(dialog.Execute());
}

CommandResult EditReceptCommand(TFRedRecept& dialog, platform::Platform& platform,
                                int32_t spisokCount, int32_t currentRecept) {
    if (!HasRecept(platform, dialog.parentWidget(), dialog.Book(), spisokCount, currentRecept)) {
        return CommandResult::NotShown;
    }
    dialog.SetRecept(currentRecept);
    return FromDialog(dialog.Execute());
}

CommandResult DeleteReceptCommand(TFYesNo& dialog, platform::Platform& platform,
                                  cookbook::Cookbook& book, int32_t spisokCount,
                                  int32_t currentRecept) {
    if (!HasRecept(platform, dialog.parentWidget(), book, spisokCount, currentRecept)) {
        return CommandResult::NotShown;
    }
    if (dialog.Execute() != QDialog::Accepted) {
        return CommandResult::Cancelled;
    }
    book.DeleteRecept(currentRecept);
    return CommandResult::Done;
}

} // namespace timyanka::dialogs
