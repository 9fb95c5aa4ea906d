#include "dialogs/URedRecept.h"

#include "classification/class_names.h"
#include "classification/lookups.h"
#include "ui_ReceptEditor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <optional>
#include <string>

namespace timyanka::dialogs {

namespace cls = classification;

TFRedRecept::TFRedRecept(const EditorContext& context, QWidget* parent)
    : ReceptEditor(context, QStringLiteral("Редактирование рецепта!"), QStringLiteral("Изменить"),
                   parent) {
    setObjectName(QStringLiteral("FRedRecept"));
}

bool TFRedRecept::CanActivate() const {
    return Context().book.IsRecept(currentRecept_);
}

void TFRedRecept::FormActivate() {
    Ui::ReceptEditor& f = Form();
    const cls::Classification& c = Context().classes;
    const MainPickers& main = Context().pickers;
    WorkingCodes& codes = MutableCodes();
    const base::TRecept& r = Context().book.Recept(currentRecept_);

    f.CNational->clear();
    f.CClass->clear();
    f.COsoboe->clear();
    f.C1Ur->clear();

    // A code without an entry selects nothing; the working code keeps the recipe's code, so
    // OK writes it back unchanged.
    CopyMainPicker(*f.CNational, main.National);
    SelectLast(*f.CNational, cls::LastNameOf(c.Nationals, c.NationalCount, r.National));
    codes.DlgNational = r.National;

    CopyMainPicker(*f.CClass, main.Class);
    codes.DlgClass = r.Class;

    f.C1Ur->show();
    ShowPickersAndIngredients();
    const bool subClassed = cls::HasSubClasses(r.Class);
    if (r.Class == cls::kClassRecommendations) {
        f.C1Ur->hide();
        f.COsoboe->hide();
        f.CNational->hide();
    } else if (subClassed) {
        FillSubClasses(r.Class);
    } else {
        // " ДРУГОЙ", and a class outside the editor's list, which has no sub-classes either.
        f.C1Ur->hide();
    }
    SelectLast(*f.CClass, cls::ClassPickerText(r.Class));
    codes.DlgClass = r.Class;

    std::optional<std::string> podClassName;
    if (subClassed) {
        const cls::TOpredelitelClass& k = c.Classes[static_cast<std::size_t>(r.Class)];
        podClassName = cls::LastNameOf(k.PodClass, k.PodCount, r.PodClass);
    }
    RemoveFirstSubClass();
    SelectLast(*f.C1Ur, podClassName);
    codes.DlgPodClass = r.PodClass;

    CopyMainPicker(*f.COsoboe, main.Osoboe);
    SelectLast(*f.COsoboe, cls::LastNameOf(c.Osobye, c.OsoboeCount, r.Osoboe));
    codes.DlgOsoboe = r.Osoboe;

    SetMemoLines(*f.MemoIngridient, r.Ingridient);
    SetMemoLines(*f.MemoRecept, r.Text);

    // A stored name may be longer than typing allows; it is shown whole, and typing cannot
    // make it longer still.
    f.EditName->setMaxLength(std::max<int>(kNameMaxLength, static_cast<int>(Shown(r.Name).size())));
    f.EditName->setText(Shown(r.Name));
    f.EditName->setFocus();
}

void TFRedRecept::BitBtnOKClick() {
    const std::optional<base::TRecept> input = ReadInput();
    if (!input || !PassesChecks(*input, currentRecept_)) {
        return;
    }
    Context().book.ChangeRecept(currentRecept_, *input);
    accept();
}

} // namespace timyanka::dialogs
