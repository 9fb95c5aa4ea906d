#include "webimport/schema_export.h"

#include "classification/class_names.h"
#include "text/cp1251.h"
#include "text/html_escape.h"

#include <nlohmann/json.hpp>

namespace timyanka::webimport {
namespace {

// Members keep the order they are written in, so that the export reads as schema.org
// examples do and stays the same from run to run.
using OrderedJson = nlohmann::ordered_json;

// A stored text (Windows-1251) as a JSON-LD text: UTF-8 with the markup characters escaped.
std::string MarkupValue(std::string_view cp1251) {
    std::string out;
    text::AppendHtmlEscaped(out, text::Cp1251ToUtf8(cp1251));
    return out;
}

// A name of the vocabularies worth giving: the pseudo entries " Все" and " Другие" begin
// with a blank and name nothing.
bool IsRealName(const std::string& name) {
    return !name.empty() && name.front() != ' ';
}

OrderedJson RecipeObject(const base::TRecept& r, const classification::Classification& vocabulary) {
    OrderedJson o = OrderedJson::object();
    o["@context"] = "https://schema.org";
    o["@type"] = "Recipe";
    o["name"] = MarkupValue(r.Name);
    OrderedJson ingredients = OrderedJson::array();
    for (const std::string_view line : r.Ingridient) {
        if (!line.empty()) {
            ingredients.push_back(MarkupValue(line));
        }
    }
    o["recipeIngredient"] = std::move(ingredients);
    OrderedJson steps = OrderedJson::array();
    for (const std::string_view line : r.Text) {
        if (!line.empty()) {
            OrderedJson step = OrderedJson::object();
            step["@type"] = "HowToStep";
            step["text"] = MarkupValue(line);
            steps.push_back(std::move(step));
        }
    }
    o["recipeInstructions"] = std::move(steps);

    const std::string cuisine = classification::NationalName(vocabulary, r.National);
    if (IsRealName(cuisine)) {
        o["recipeCuisine"] = MarkupValue(cuisine);
    }
    OrderedJson category = OrderedJson::array();
    const std::string& klass = classification::ClassDetailName(r.Class);
    if (IsRealName(klass)) {
        category.push_back(MarkupValue(klass));
        const std::string sub = classification::PodClassName(vocabulary, r.Class, r.PodClass);
        if (IsRealName(sub)) {
            category.push_back(MarkupValue(sub));
        }
    }
    if (!category.empty()) {
        o["recipeCategory"] = std::move(category);
    }
    const std::string feature = classification::OsoboeName(vocabulary, r.Osoboe);
    if (IsRealName(feature)) {
        o["keywords"] = MarkupValue(feature);
    }
    return o;
}

} // namespace

std::string ExportSchemaOrg(std::span<const base::TRecept> recepts,
                            const classification::Classification& vocabulary) {
    OrderedJson doc = OrderedJson::array();
    for (const base::TRecept& r : recepts) {
        doc.push_back(RecipeObject(r, vocabulary));
    }
    return doc.dump(2) + "\n";
}

} // namespace timyanka::webimport
