/*
 * Looks up schema.org values in parsed JSON-LD. Type checks accept the bare, "schema:" and
 * "…schema.org/" forms of a type name, and member access treats a single value and a list alike.
 * Text comes from strings, numbers and {"@value": …} objects. FindRecipes walks a whole document
 * for Recipe objects, which the reader then queries with Values, FirstText and HasType. The
 * pointers returned point into the document and stay valid only while it does.
 */
#include "webimport/schema_json.h"

namespace timyanka::webimport {
namespace {

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool NamesType(const Json& value, std::string_view type) {
    if (!value.is_string()) {
        return false;
    }
    const std::string& name = value.get_ref<const std::string&>();
    if (name == type) {
        return true;
    }
    const std::string_view n = name;
    // For example "schema:Recipe" has 13 characters for a type of 6, so the prefix must be exactly
    // "schema:".
    if (n.size() == type.size() + 7 && n.substr(0, 7) == "schema:" && EndsWith(n, type)) {
        return true;
    }
    return n.size() >= type.size() + 11 && EndsWith(n, type) &&
           n.substr(n.size() - type.size() - 11, 11) == "schema.org/";
}

void Collect(const Json& value, std::vector<const Json*>& out) {
    if (value.is_object()) {
        // A Recipe is taken whole and not searched further, so a Recipe nested inside another is
        // not listed on its own.
        if (HasType(value, "Recipe")) {
            out.push_back(&value);
            return;
        }
        for (const auto& member : value.items()) {
            Collect(member.value(), out);
        }
    } else if (value.is_array()) {
        for (const Json& item : value) {
            Collect(item, out);
        }
    }
}

} // namespace

bool HasType(const Json& object, std::string_view type) {
    if (!object.is_object()) {
        return false;
    }
    const auto it = object.find("@type");
    if (it == object.end()) {
        return false;
    }
    // @type may list several types, and one match is enough.
    if (it->is_array()) {
        for (const Json& t : *it) {
            if (NamesType(t, type)) {
                return true;
            }
        }
        return false;
    }
    return NamesType(*it, type);
}

const Json* Member(const Json& object, const char* key) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::vector<const Json*> Values(const Json& object, const char* key) {
    std::vector<const Json*> values;
    const Json* value = Member(object, key);
    // A null member gives no values, as an absent one does; nulls inside a list are kept as items.
    if (value == nullptr || value->is_null()) {
        return values;
    }
    if (value->is_array()) {
        for (const Json& item : *value) {
            values.push_back(&item);
        }
    } else {
        values.push_back(value);
    }
    return values;
}

std::optional<std::string> TextOf(const Json& value) {
    switch (value.type()) {
    case Json::value_t::string:
        return value.get_ref<const std::string&>();
    case Json::value_t::number_integer:
        return std::to_string(value.get<Json::number_integer_t>());
    case Json::value_t::number_unsigned:
        return std::to_string(value.get<Json::number_unsigned_t>());
    case Json::value_t::number_float:
        // A float takes the JSON form that dump writes, such as 2.5 as "2.5".
        return value.dump();
    case Json::value_t::object: {
        const auto it = value.find("@value");
        // {"@value": 4} gives "4"; an @value that is itself an object gives nothing.
        if (it != value.end() && !it->is_object()) {
            return TextOf(*it);
        }
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<std::string> FirstText(const Json& object, const char* key) {
    for (const Json* v : Values(object, key)) {
        // Values that give no text are passed over: [{"@id": "x"}, "Borscht"] gives "Borscht".
        if (std::optional<std::string> text = TextOf(*v)) {
            return text;
        }
    }
    return std::nullopt;
}

std::vector<const Json*> FindRecipes(const Json& document) {
    std::vector<const Json*> recipes;
    Collect(document, recipes);
    return recipes;
}

} // namespace timyanka::webimport
