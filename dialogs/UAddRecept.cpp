#include "dialogs/UAddRecept.h"

#include "classification/class_names.h"
#include "classification/lookups.h"
#include "ui_ReceptEditor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace timyanka::dialogs {

namespace cls = classification;

TFAddRecept::TFAddRecept(const EditorContext& context, QWidget* parent)
    : ReceptEditor(context, QStringLiteral("Внимание! Добавление нового рецепта!"),
                   QStringLiteral("Добавить"), parent) {
    setObjectName(QStringLiteral("FAddRecept"));
}

void TFAddRecept::FormActivate() {
    Ui::ReceptEditor& f = Form();
    const cls::Classification& c = Context().classes;
    const MainPickers& main = Context().pickers;
    WorkingCodes& codes = MutableCodes();

    f.CNational->clear();
    f.CClass->clear();
    f.COsoboe->clear();

    // The presets are the tables' second entries, the one after " Все", while the pickers
    // show their first entries in sort order; the flags files are written so that the two
    // agree.
    CopyMainPicker(*f.CNational, main.National);
    f.CNational->setCurrentIndex(f.CNational->count() > 0 ? 0 : -1);
    codes.DlgNational = c.Nationals[1].Code;

    CopyMainPicker(*f.CClass, main.Class);
    f.CClass->setCurrentIndex(f.CClass->count() > 0 ? 0 : -1);
    codes.DlgClass = cls::kClassOther;

    CopyMainPicker(*f.COsoboe, main.Osoboe);
    f.COsoboe->setCurrentIndex(f.COsoboe->count() > 0 ? 0 : -1);
    codes.DlgOsoboe = c.Osobye[1].Code;

    f.MemoIngridient->clear();
    f.MemoRecept->clear();
    f.EditName->clear();

    codes.DlgPodClass = -1;
    f.C1Ur->hide();
    f.EditName->setFocus();
    ShowPickersAndIngredients();

    if (next_) {
        Prefill(*next_);
        next_.reset();
    }
}

void TFAddRecept::PrefillNext(const webimport::ImportedRecipe& recipe) {
    next_ = recipe;
}

void TFAddRecept::Prefill(const webimport::ImportedRecipe& recipe) {
    Ui::ReceptEditor& f = Form();
    const cls::Classification& c = Context().classes;
    WorkingCodes& codes = MutableCodes();

    f.EditName->setText(Shown(recipe.recept.Name));
    SetMemoLines(*f.MemoIngridient, recipe.recept.Ingridient);
    SetMemoLines(*f.MemoRecept, recipe.recept.Text);

    // Each picker takes the entry with the matched code's name, as if the user chose it,
    // but keeps the matched code itself where two entries share a name.
    auto select = [](QComboBox& picker, const std::optional<std::string>& cp1251) {
        const int i = cp1251 ? picker.findText(Shown(*cp1251), Qt::MatchExactly) : -1;
        if (i >= 0) {
            picker.setCurrentIndex(i);
        }
        return i >= 0;
    };
    if (recipe.national &&
        select(*f.CNational, cls::LastNameOf(c.Nationals, c.NationalCount, *recipe.national))) {
        codes.DlgNational = *recipe.national;
    }
    // A feature code other than the preset is one the page matched.
    const int32_t osoboe = recipe.recept.Osoboe;
    if (osoboe != codes.DlgOsoboe &&
        select(*f.COsoboe, cls::LastNameOf(c.Osobye, c.OsoboeCount, osoboe))) {
        codes.DlgOsoboe = osoboe;
    }
    if (!recipe.klass || !select(*f.CClass, cls::ClassPickerText(*recipe.klass))) {
        return;
    }
    ApplyEditorClass();
    const int32_t k = *recipe.klass;
    if (recipe.podClass && cls::HasSubClasses(k) && k < c.ClassCount) {
        const cls::TOpredelitelClass& sub = c.Classes[static_cast<std::size_t>(k)];
        if (select(*f.C1Ur, cls::LastNameOf(sub.PodClass, sub.PodCount, *recipe.podClass))) {
            codes.DlgPodClass = *recipe.podClass;
        }
    }
}

void TFAddRecept::RecommendationsPicked() {
    MutableCodes().DlgOsoboe = -1;
}

void TFAddRecept::BitBtnOKClick() {
    const std::optional<base::TRecept> input = ReadInput();
    if (!input || !PassesChecks(*input, std::nullopt)) {
        return;
    }
    if (Context().book.AddRecept(*input) == base::AppendStatus::Full) {
        Context().platform.ShowMessage(this, QStringLiteral("База заполнена: рецепт не добавлен!"));
        return;
    }
    accept();
}

} // namespace timyanka::dialogs
