// "Дополнительно › Добавить рецепт с веб-страницы...": the import dialog reads a page and
// the user picks a recipe of it, which the add dialog then shows filled in. Only the add
// dialog's OK puts it into the base, as one step of the history, as adding by hand does.
#include "app/UTimyanka.h"

#include "dialogs/UAddRecept.h"
#include "dialogs/UImportWeb.h"
#include "dialogs/recept_commands.h"

namespace timyanka::app {

void TFGlobal::MainMenu_ImportWebClick() {
    if (importWeb_ == nullptr) {
        importWeb_ = new dialogs::TFImportWeb(platform_, classes_, this);
    }
    const std::optional<webimport::ImportedRecipe> picked = importWeb_->Execute();
    if (!picked) {
        return;
    }
    addRecept_->PrefillNext(*picked);
    if (dialogs::AddReceptCommand(*addRecept_) != dialogs::CommandResult::NotShown) {
        RebuildList();
    }
}

} // namespace timyanka::app
