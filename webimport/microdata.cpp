/*
 * Reads an HTML microdata item into the same JSON shape that a JSON-LD block gives, so the recipe
 * reader can take either. IsRecipeItem picks an element with itemscope whose itemtype ends in
 * schema.org/Recipe; MicrodataItem then walks below it and turns each taken itemprop into a
 * member. A plain element gives its text or an attribute value, and an element that is itself an
 * item gives a nested object. A property repeated turns into an array. One TextBudget is charged
 * by every walk and every text of the item, so nested items draw on the same limit.
 */
#include "webimport/microdata.h"

#include "webimport/recipe_page.h"

#include <string>
#include <string_view>
#include <vector>

namespace timyanka::webimport {
namespace {

bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The tokens of an attribute that holds a list separated by white space.
std::vector<std::string_view> Tokens(const char* value) {
    std::vector<std::string_view> tokens;
    // A missing attribute gives no tokens.
    const std::string_view s = value == nullptr ? std::string_view() : value;
    std::size_t pos = 0;
    while (pos < s.size()) {
        while (pos < s.size() && IsAsciiSpace(s[pos])) {
            ++pos;
        }
        const std::size_t start = pos;
        while (pos < s.size() && !IsAsciiSpace(s[pos])) {
            ++pos;
        }
        // Trailing white space leaves an empty run, which is not a token.
        if (pos > start) {
            tokens.push_back(s.substr(start, pos - start));
        }
    }
    return tokens;
}

bool HasItemScope(const GumboNode& node) {
    // The attribute's presence alone counts, whatever its value, even an empty one.
    return Attribute(node, "itemscope") != nullptr;
}

// The properties the reader takes (recipe_reader.cpp, classify.cpp); the others (author,
// description, nutrition ...) are not read at all.
bool IsTaken(std::string_view name) {
    static constexpr std::string_view kTaken[] = {
        "name",           "recipeIngredient", "ingredients", "recipeInstructions",
        "text",           "itemListElement",  "recipeYield", "totalTime",
        "prepTime",       "cookTime",         "url",         "recipeCuisine",
        "recipeCategory", "keywords"};
    for (std::string_view taken : kTaken) {
        // Names match exactly, letter case included.
        if (name == taken) {
            return true;
        }
    }
    return false;
}

// The value of a property element that is no item: an attribute for the elements whose
// value is one (meta's content, a time's datetime, a link's address), else its text.
std::string PropertyText(const GumboNode& element, std::string_view name, TextBudget& budget) {
    const GumboTag tag = element.v.element.tag;
    const char* attribute = nullptr;
    if (tag == GUMBO_TAG_META) {
        attribute = Attribute(element, "content");
    } else if (tag == GUMBO_TAG_TIME) {
        attribute = Attribute(element, "datetime");
    } else if (tag == GUMBO_TAG_LINK || (name == "url" && tag == GUMBO_TAG_A)) {
        attribute = Attribute(element, "href");
    }
    if (attribute != nullptr) {
        return attribute;
    }
    // A meta without content gives an empty text rather than the text of its children.
    return tag == GUMBO_TAG_META ? std::string() : NodeText(element, &budget);
}

void AddProperty(Json& item, std::string_view name, Json value) {
    const std::string key(name);
    const auto it = item.find(key);
    // The first value is stored as it is, and a second one turns the member into an array: two
    // recipeIngredient elements "a" and "b" give ["a", "b"]. Values are strings or objects, never
    // arrays, so is_array marks a property already repeated.
    if (it == item.end()) {
        item[key] = std::move(value);
        return;
    }
    if (!it->is_array()) {
        Json first = std::move(*it);
        *it = Json::array();
        it->push_back(std::move(first));
    }
    it->push_back(std::move(value));
}

Json ReadItem(const GumboNode& element, int depth, TextBudget& budget) {
    Json item = Json::object();
    const std::vector<std::string_view> types = Tokens(Attribute(element, "itemtype"));
    if (!types.empty()) {
        item["@type"] = std::string(types.front());
    }
    const GumboVector* children = Children(element);
    // Each child is walked separately, not the element itself, so the element's own itemprop is
    // not read as one of its own properties.
    for (unsigned int i = 0; children != nullptr && i < children->length; ++i) {
        WalkTree(
            *static_cast<const GumboNode*>(children->data[i]),
            [&](const GumboNode& node) {
                // Once the nodes run out, this walk stops, and the walks of the remaining children
                // stop at their first node.
                if (budget.nodes == 0) {
                    return Walk::Stop;
                }
                --budget.nodes;
                if (node.type != GUMBO_NODE_ELEMENT) {
                    return Walk::Over;
                }
                const bool scope = HasItemScope(node);
                const char* itemprop = Attribute(node, "itemprop");
                // One element may carry several names, as in "recipeIngredient ingredients", and
                // its value is added under each taken one.
                for (std::string_view name : Tokens(itemprop)) {
                    if (!IsTaken(name)) {
                        continue;
                    }
                    if (!scope) {
                        AddProperty(item, name, PropertyText(node, name, budget));
                    } else if (depth < kMaxJsonDepth) {
                        AddProperty(item, name, ReadItem(node, depth + 1, budget));
                    }
                }
                // A nested item's properties are its own.
                return scope ? Walk::Over : Walk::Into;
            },
            [](const GumboNode&) {});
    }
    return item;
}

} // namespace

bool IsRecipeItem(const GumboNode& element) {
    if (element.type != GUMBO_NODE_ELEMENT || !HasItemScope(element)) {
        return false;
    }
    constexpr std::string_view kRecipe = "schema.org/Recipe";
    for (std::string_view type : Tokens(Attribute(element, "itemtype"))) {
        // A suffix match accepts the http and https forms and any other prefix.
        if (type.size() >= kRecipe.size() && type.substr(type.size() - kRecipe.size()) == kRecipe) {
            return true;
        }
    }
    return false;
}

Json MicrodataItem(const GumboNode& element, TextBudget& budget) {
    // The recipe item counts as depth 1.
    return ReadItem(element, 1, budget);
}

} // namespace timyanka::webimport
