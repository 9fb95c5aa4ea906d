// Reading schema.org objects the way pages write them: a property holds one value or a
// list of them, a type is named bare or by its full address, a text may come as a number.
#pragma once

#include "webimport/json_block.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace timyanka::webimport {

// Whether the object's "@type" (a text or a list of them) names the type: "Recipe",
// "schema:Recipe" or an address ending in "schema.org/Recipe".
bool HasType(const Json& object, std::string_view type);

// The property's value; nullptr when the object lacks it (or is no object).
const Json* Member(const Json& object, const char* key);

// The values of a property: the items of a list, else the one value; none when the object
// lacks it or holds null.
std::vector<const Json*> Values(const Json& object, const char* key);

// A value as text: a string as it is, a number written out, a JSON-LD value object's
// "@value"; nothing for anything else.
std::optional<std::string> TextOf(const Json& value);

// The first of a property's values that gives a text.
std::optional<std::string> FirstText(const Json& object, const char* key);

// Every Recipe object in the document, in document order, however deep it lies (a Recipe's
// own members are not searched).
std::vector<const Json*> FindRecipes(const Json& document);

} // namespace timyanka::webimport
