#include "webimport/classify.h"

#include "classification/class_names.h"
#include "classification/lookups.h"
#include "text/cp1251.h"
#include "webimport/plain_text.h"
#include "webimport/schema_json.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace timyanka::webimport {
namespace {

using classification::kBuiltInClassCount;

// The entries " Все" and " Другие" of the lists begin with a blank; they are no names.
bool IsPseudo(const std::string& name) {
    return name.empty() || name.front() == ' ';
}

// A cuisine without a trailing word "кухня": "Русская кухня" and "Русская" are one cuisine.
std::string CuisineKey(std::string lowered) {
    static const std::string word = text::Cp1251Literal(" кухня");
    if (lowered.size() > word.size() &&
        std::string_view(lowered).substr(lowered.size() - word.size()) == word) {
        lowered.resize(lowered.size() - word.size());
    }
    return lowered;
}

// Windows-1251 text without blanks at its ends.
std::string Trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') {
        s.remove_prefix(1);
    }
    while (!s.empty() && s.back() == ' ') {
        s.remove_suffix(1);
    }
    return std::string(s);
}

// The lower-cased texts a property offers: each value whole and, for a text holding commas,
// each comma-separated part as well ("Супы, Борщи").
std::vector<std::string> Candidates(const Json& recipe, const char* key, TextForm form,
                                    ValueDecoder& decoder) {
    std::vector<std::string> out;
    CharCounts unused; // the classification's texts are not kept, so not counted
    for (const Json* v : Values(recipe, key)) {
        const std::optional<std::string> raw = TextOf(*v);
        if (!raw) {
            continue;
        }
        const std::string whole = text::AnsiLowerCase(ToLine(decoder.Text(*raw, form), unused));
        if (whole.empty()) {
            continue;
        }
        out.push_back(whole);
        if (whole.find(',') == std::string::npos) {
            continue;
        }
        std::size_t start = 0;
        while (start <= whole.size()) {
            const std::size_t comma = std::min(whole.find(',', start), whole.size());
            std::string part = Trimmed(std::string_view(whole).substr(start, comma - start));
            if (!part.empty()) {
                out.push_back(std::move(part));
            }
            start = comma + 1;
        }
    }
    return out;
}

template <typename Map, typename Value> void AddFirst(Map& map, std::string key, Value value) {
    if (!key.empty()) {
        map.emplace(std::move(key), value); // the first entry with a name wins
    }
}

} // namespace

Classifier::Classifier(const classification::Classification& c)
    : subClasses_(static_cast<std::size_t>(kBuiltInClassCount)) {
    const std::size_t nationals = std::min<std::size_t>(
        static_cast<std::size_t>(std::max(c.NationalCount, 0)), c.Nationals.size());
    for (std::size_t i = 0; i < nationals; ++i) {
        if (!IsPseudo(c.Nationals[i].Name)) {
            AddFirst(cuisines_, CuisineKey(text::AnsiLowerCase(c.Nationals[i].Name)),
                     c.Nationals[i].Code);
        }
    }
    for (int32_t k = 1; k < kBuiltInClassCount; ++k) {
        AddFirst(classes_, text::AnsiLowerCase(classification::ClassDetailName(k)), k);
    }
    // The table's name of a class where the detail pane writes it otherwise
    // ("Напитки безалкогольные").
    for (int32_t k = 1; k < kBuiltInClassCount; ++k) {
        const std::string& name = classification::ClassTableName(k);
        AddFirst(classes_, text::AnsiLowerCase(IsPseudo(name) ? name.substr(1) : name), k);
    }
    for (int32_t k = 0; k < kBuiltInClassCount; ++k) {
        if (!classification::HasSubClasses(k) || static_cast<std::size_t>(k) >= c.Classes.size()) {
            continue;
        }
        const classification::TOpredelitelClass& table = c.Classes[static_cast<std::size_t>(k)];
        const std::size_t count = std::min<std::size_t>(
            static_cast<std::size_t>(std::max(table.PodCount, 0)), table.PodClass.size());
        for (std::size_t i = 0; i < count; ++i) {
            if (IsPseudo(table.PodClass[i].Name)) {
                continue;
            }
            const std::string key = text::AnsiLowerCase(table.PodClass[i].Name);
            AddFirst(subClasses_[static_cast<std::size_t>(k)], key, table.PodClass[i].Code);
            AddFirst(anySubClass_, key, std::make_pair(k, table.PodClass[i].Code));
        }
    }
    const std::size_t features = std::min<std::size_t>(
        static_cast<std::size_t>(std::max(c.OsoboeCount, 0)), c.Osobye.size());
    for (std::size_t i = 0; i < features; ++i) {
        if (!IsPseudo(c.Osobye[i].Name)) {
            AddFirst(features_, text::AnsiLowerCase(c.Osobye[i].Name), c.Osobye[i].Code);
        }
    }
    // The add dialog's own choices for a new recipe.
    defaultNational_ = c.Nationals.size() > 1 ? c.Nationals[1].Code : 0;
    defaultOsoboe_ = c.Osobye.size() > 1 ? c.Osobye[1].Code : 0;
}

std::optional<int32_t> Classifier::Cuisine(const Json& recipe, TextForm form,
                                           ValueDecoder& decoder) const {
    for (const std::string& name : Candidates(recipe, "recipeCuisine", form, decoder)) {
        const auto it = cuisines_.find(CuisineKey(name));
        if (it != cuisines_.end()) {
            return it->second;
        }
    }
    return std::nullopt;
}

void Classifier::Classify(const Json& recipe, TextForm form, ValueDecoder& decoder,
                          ImportedRecipe& out) const {
    out.national = Cuisine(recipe, form, decoder);

    std::vector<std::string> names = Candidates(recipe, "recipeCategory", form, decoder);
    const std::vector<std::string> keywords = Candidates(recipe, "keywords", form, decoder);
    names.insert(names.end(), keywords.begin(), keywords.end());

    // A class named outright decides, and its sub-class is looked for among its own;
    // otherwise a sub-class gives its class.
    for (const std::string& name : names) {
        if (const auto it = classes_.find(name); it != classes_.end()) {
            out.klass = it->second;
            break;
        }
    }
    for (const std::string& name : names) {
        if (out.klass) {
            const Codes& own = subClasses_[static_cast<std::size_t>(*out.klass)];
            if (const auto it = own.find(name); it != own.end()) {
                out.podClass = it->second;
                break;
            }
        } else if (const auto it = anySubClass_.find(name); it != anySubClass_.end()) {
            out.klass = it->second.first;
            out.podClass = it->second.second;
            break;
        }
    }

    std::optional<int32_t> feature;
    for (const std::string& name : keywords) {
        if (const auto it = features_.find(name); it != features_.end()) {
            feature = it->second;
            break;
        }
    }

    out.recept.National = out.national.value_or(defaultNational_);
    out.recept.Class = out.klass.value_or(classification::kClassOther);
    out.recept.PodClass = out.podClass.value_or(-1);
    out.recept.Osoboe = feature.value_or(defaultOsoboe_);
}

} // namespace timyanka::webimport
