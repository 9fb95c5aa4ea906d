/*
 * Turns one schema.org Recipe object into a RecipeText through a TextReader that fills one shared
 * RecipeText in a fixed order: name, ingredient lines, step lines, then the detail lines. Each
 * page text passes the page's ValueDecoder in the recipe's TextForm and then ToLine or ToLines, so
 * replaced and dropped characters add up in the recipe's one CharCounts. Steps must run before
 * Details, because it records how many lines of the text are steps before the detail block is
 * appended.
 */
#include "webimport/recipe_reader.h"

#include "text/cp1251.h"
#include "webimport/duration.h"
#include "webimport/recipe_page.h"
#include "webimport/schema_json.h"
#include "webimport/stored_lines.h"

#include <optional>
#include <utility>

namespace timyanka::webimport {
namespace {

// Holds references to the caller's RecipeText and decoder and owns neither, so it must not outlive
// them.
class TextReader {
public:
    TextReader(RecipeText& r, TextForm form, ValueDecoder& decoder)
        : r_(r), form_(form), decoder_(decoder) {}

    void Name(const Json& recipe) {
        if (const std::optional<std::string> name = FirstText(recipe, "name")) {
            // CutName gets the line already converted, so the limit counts Windows-1251
            // characters.
            r_.name = CutName(Line(*name), kMaxNameChars);
        }
    }

    // One line per item; a single text is split at its line breaks and block boundaries.
    void Ingredients(const Json& recipe) {
        // recipeIngredient is read unless it gives no value (absent, null or an empty list); only
        // then is the "ingredients" member read instead.
        const char* key =
            Values(recipe, "recipeIngredient").empty() ? "ingredients" : "recipeIngredient";
        const Json* value = Member(recipe, key);
        // A single string may hold the whole list, so it is split into lines, while a list item
        // stays one line even if it holds line breaks.
        if (value != nullptr && value->is_string()) {
            AddLines(value->get_ref<const std::string&>(), r_.ingredients);
            return;
        }
        for (const Json* item : Values(recipe, key)) {
            if (const std::optional<std::string> text = TextOf(*item)) {
                Add(Line(*text), r_.ingredients);
            }
        }
    }

    // A single text is split at its line breaks and block boundaries; a list gives a line
    // per item.
    void Steps(const Json& recipe) {
        const Json* value = Member(recipe, "recipeInstructions");
        // Without instructions, steps stays 0.
        if (value == nullptr) {
            return;
        }
        if (value->is_string()) {
            AddLines(value->get_ref<const std::string&>(), r_.text);
        } else {
            ListItem(*value);
        }
        // Taken before Details appends anything, so it counts only the step lines; the Collector's
        // duplicate key reads exactly these.
        r_.steps = r_.text.size();
    }

    // Servings, time and source after the steps, behind one empty line.
    void Details(const Json& recipe, const std::string& pageUrl) {
        base::Lines details;
        if (const std::optional<std::string> yield = FirstText(recipe, "recipeYield")) {
            Add(Labelled("Порций: ", Line(*yield)), details);
        }
        if (const std::optional<int64_t> minutes = CookingMinutes(recipe)) {
            Add(Labelled("Время: ", text::Cp1251Literal(MinutesText(*minutes))), details);
        }
        std::string source;
        if (const std::optional<std::string> url = FirstText(recipe, "url")) {
            source = Line(*url);
        }
        // A url member that converts to nothing also falls back to the page address, which is
        // plain UTF-8 and so goes to ToLine without the decoder.
        if (source.empty()) {
            source = ToLine(pageUrl, r_.counts);
        }
        Add(Labelled("Источник: ", std::move(source)), details);
        // Labelled and Add leave out a missing value together with its label, so the empty
        // separator line appears only when at least one detail is there; it is added directly
        // because Add skips empty lines.
        if (!details.empty()) {
            r_.text.emplace_back();
            r_.text.insert(r_.text.end(), std::make_move_iterator(details.begin()),
                           std::make_move_iterator(details.end()));
        }
    }

private:
    // A text value of the page as one line of the program.
    std::string Line(const std::string& value) {
        // Characters lost in conversion go into r_.counts, so the recipe's totals cover all of its
        // texts.
        return ToLine(decoder_.Text(value, form_), r_.counts);
    }

    void Add(std::string line, base::Lines& lines) {
        if (!line.empty()) {
            AppendStoredLine(lines, std::move(line));
        }
    }

    void AddLines(const std::string& value, base::Lines& lines) {
        for (std::string& line : ToLines(decoder_.Text(value, form_), r_.counts)) {
            Add(std::move(line), lines);
        }
    }

    static std::string Labelled(const char* labelUtf8, std::string value) {
        return value.empty() ? std::string() : text::Cp1251Literal(labelUtf8) + value;
    }

    // A step of a list: a text, a HowToStep, a HowToSection or a list in its turn.
    void ListItem(const Json& item) {
        // Nested lists are flattened in order: [["a","b"],"c"] gives three lines.
        if (item.is_array()) {
            for (const Json& inner : item) {
                ListItem(inner);
            }
        } else if (item.is_object()) {
            Step(item);
        } else if (const std::optional<std::string> text = TextOf(item)) {
            // A number item gives its digits as a step line; true, false and null give nothing.
            Add(Line(*text), r_.text);
        }
    }

    // A section gives its name as a line, then its steps; a step its text, else its name.
    void Step(const Json& step) {
        const std::vector<const Json*> items = Values(step, "itemListElement");
        std::string text;
        if (const std::optional<std::string> t = FirstText(step, "text")) {
            text = Line(*t);
        }
        // An object with no text but with itemListElement is read as a section even without the
        // HowToSection type.
        if (HasType(step, "HowToSection") || (text.empty() && !items.empty())) {
            if (const std::optional<std::string> name = FirstText(step, "name")) {
                Add(Line(*name), r_.text);
            }
            for (const Json* item : items) {
                ListItem(*item);
            }
            return;
        }
        // A step that has only a name uses the name as its text.
        if (text.empty()) {
            if (const std::optional<std::string> name = FirstText(step, "name")) {
                text = Line(*name);
            }
        }
        Add(std::move(text), r_.text);
    }

    static std::optional<int64_t> Minutes(const Json& recipe, const char* key) {
        if (const std::optional<std::string> text = FirstText(recipe, key)) {
            return DurationMinutes(*text);
        }
        return std::nullopt;
    }

    // totalTime, else prepTime and cookTime together; nothing when none gives a time.
    static std::optional<int64_t> CookingMinutes(const Json& recipe) {
        const std::optional<int64_t> total = Minutes(recipe, "totalTime");
        // A totalTime of zero, such as "PT0M", counts as none, and the parts are tried instead.
        if (total && *total > 0) {
            return total;
        }
        const std::optional<int64_t> prep = Minutes(recipe, "prepTime");
        const std::optional<int64_t> cook = Minutes(recipe, "cookTime");
        if (!prep && !cook) {
            return std::nullopt;
        }
        // A missing part counts as zero: prepTime "PT15M" with no cookTime gives 15.
        return prep.value_or(0) + cook.value_or(0);
    }

    RecipeText& r_;
    TextForm form_;
    ValueDecoder& decoder_;
};

} // namespace

RecipeText ReadRecipeText(const Json& recipe, TextForm form, ValueDecoder& decoder,
                          const std::string& pageUrl) {
    RecipeText r;
    TextReader reader(r, form, decoder);
    reader.Name(recipe);
    reader.Ingredients(recipe);
    reader.Steps(recipe);
    reader.Details(recipe, pageUrl);
    return r;
}

} // namespace timyanka::webimport
