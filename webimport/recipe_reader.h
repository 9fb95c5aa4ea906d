// One schema.org Recipe object made into the program's recipe text: the name, the
// ingredient lines, and the steps followed by servings, time and source.
#pragma once

#include "base/recept.h"
#include "webimport/json_block.h"
#include "webimport/plain_text.h"
#include "webimport/value_text.h"

#include <string>

namespace timyanka::webimport {

struct RecipeText {
    std::string name;
    base::Lines ingredients;
    base::Lines text;      // the steps, then servings, time and source
    std::size_t steps = 0; // how many of the lines of `text` are steps
    CharCounts counts;
    // Whether the object gave a name, an ingredient or a step: a Recipe without any is no
    // recipe to add.
    bool HasContent() const { return !name.empty() || !ingredients.empty() || steps > 0; }
};

// Reads the text of a Recipe object whose texts are of the given form, through the page's
// decoder. `pageUrl` (UTF-8) is the source when the recipe names none of its own.
RecipeText ReadRecipeText(const Json& recipe, TextForm form, ValueDecoder& decoder,
                          const std::string& pageUrl);

} // namespace timyanka::webimport
