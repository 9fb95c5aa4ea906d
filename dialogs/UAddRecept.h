// The add dialog: a new recipe entered on the shared editor form and appended to the base.
#pragma once

#include "dialogs/ReceptEditor.h"
#include "webimport/recipe_page.h"

#include <optional>

namespace timyanka::dialogs {

class TFAddRecept final : public ReceptEditor {
    Q_OBJECT

public:
    explicit TFAddRecept(const EditorContext& context, QWidget* parent = nullptr);

    // The next showing only starts from this recipe instead of the empty form: its name,
    // ingredients and text, and the classification the page matched selected in the
    // pickers (a feature code other than the preset counts as matched); the rest keeps the
    // usual presets. Later showings start empty again.
    void PrefillNext(const webimport::ImportedRecipe& recipe);

protected:
    void FormActivate() override;
    void BitBtnOKClick() override;
    void RecommendationsPicked() override;

private:
    void Prefill(const webimport::ImportedRecipe& recipe);

    std::optional<webimport::ImportedRecipe> next_;
};

} // namespace timyanka::dialogs
