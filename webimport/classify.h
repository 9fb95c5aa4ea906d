// A page's classification of a recipe (recipeCuisine, recipeCategory, keywords) matched
// against the program's vocabularies, letter case ignored, with the add dialog's defaults
// where nothing matches.
#pragma once

#include "classification/classification.h"
#include "webimport/json_block.h"
#include "webimport/recipe_page.h"
#include "webimport/value_text.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace timyanka::webimport {

class Classifier {
public:
    // Reads the names of the vocabularies once, lower-cased, for the recipes of one page.
    explicit Classifier(const classification::Classification& vocabulary);

    // Sets the codes of `out.recept` and the optionals of what matched; the recipe's texts
    // are of the given form, read through the page's decoder.
    void Classify(const Json& recipe, TextForm form, ValueDecoder& decoder,
                  ImportedRecipe& out) const;

private:
    using Codes = std::unordered_map<std::string, int32_t>; // lower-cased name -> code

    std::optional<int32_t> Cuisine(const Json& recipe, TextForm form, ValueDecoder& decoder) const;

    Codes cuisines_;                // without a trailing word "кухня"
    Codes classes_;                 // to the class index
    std::vector<Codes> subClasses_; // by class index
    std::unordered_map<std::string, std::pair<int32_t, int32_t>> anySubClass_; // class, code
    Codes features_;
    int32_t defaultNational_ = 0;
    int32_t defaultOsoboe_ = 0;
};

} // namespace timyanka::webimport
