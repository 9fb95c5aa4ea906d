// Recipes given to other programs: a JSON-LD array of schema.org Recipe objects (UTF-8),
// text values HTML-escaped as importers read markup in them, so that ReadRecipePage reads
// the export back to the same recipes.
#pragma once

#include "base/recept.h"
#include "classification/classification.h"

#include <span>
#include <string>

namespace timyanka::webimport {

// `name`, `recipeIngredient`, `recipeInstructions` as HowToSteps, `recipeCuisine` from the
// cuisine's name, `recipeCategory` with the class name and, where the recipe has one, its
// sub-class name.
std::string ExportSchemaOrg(std::span<const base::TRecept> recepts,
                            const classification::Classification& vocabulary);

} // namespace timyanka::webimport
