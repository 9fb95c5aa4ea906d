#include "webimport/recipe_page.h"

#include "webimport/classify.h"
#include "webimport/html_nesting.h"
#include "webimport/html_tree.h"
#include "webimport/json_block.h"
#include "webimport/microdata.h"
#include "webimport/plain_text.h"
#include "webimport/recipe_reader.h"
#include "webimport/schema_json.h"
#include "webimport/value_text.h"

#include <exception>
#include <optional>
#include <unordered_set>
#include <utility>

namespace timyanka::webimport {
namespace {

// Gathers the recipes of one page in page order. A page that publishes a recipe twice (as
// JSON-LD and as microdata, or twice in one graph) gives it once: the first of those with
// the same name, ingredients and steps (servings, time and source may differ between the
// two forms).
class Collector {
public:
    Collector(const std::string& pageUrl, const classification::Classification& vocabulary)
        : pageUrl_(pageUrl), classifier_(vocabulary) {}

    void FromRecipe(const Json& recipe, TextForm form) {
        RecipeText text = ReadRecipeText(recipe, form, decoder_, pageUrl_);
        if (!text.HasContent()) {
            return;
        }
        std::string key = text.name;
        for (const std::string& line : text.ingredients) {
            key += '\n';
            key += line;
        }
        key += '\0';
        for (std::size_t i = 0; i < text.steps; ++i) {
            key += '\n';
            key += text.text[i];
        }
        if (!seen_.insert(std::move(key)).second) {
            return;
        }
        ImportedRecipe r;
        r.recept.Name = std::move(text.name);
        r.recept.Ingridient = std::move(text.ingredients);
        r.recept.Text = std::move(text.text);
        r.replaced = text.counts.replaced;
        r.dropped = text.counts.dropped;
        classifier_.Classify(recipe, form, decoder_, r);
        recipes_.push_back(std::move(r));
    }

    void FromDocument(const Json& document) {
        for (const Json* recipe : FindRecipes(document)) {
            FromRecipe(*recipe, TextForm::Markup);
        }
    }

    // A JSON-LD block; one that does not parse or nests too deep is skipped.
    void FromJsonText(std::string_view text) {
        if (const std::optional<Json> document = ParseJsonBlock(text)) {
            FromDocument(*document);
        }
    }

    std::vector<ImportedRecipe> Take() { return std::move(recipes_); }

private:
    const std::string& pageUrl_;
    Classifier classifier_;
    ValueDecoder decoder_;
    std::unordered_set<std::string> seen_;
    std::vector<ImportedRecipe> recipes_;
};

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A script's type attribute names JSON-LD ("application/ld+json", letter case and
// parameters aside).
bool IsJsonLdScript(const GumboNode& node) {
    if (!IsElement(node, GUMBO_TAG_SCRIPT)) {
        return false;
    }
    const char* type = Attribute(node, "type");
    if (type == nullptr) {
        return false;
    }
    std::string_view t = type;
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) {
        t.remove_prefix(1);
    }
    constexpr std::string_view kJsonLd = "application/ld+json";
    if (t.size() < kJsonLd.size()) {
        return false;
    }
    for (std::size_t i = 0; i < kJsonLd.size(); ++i) {
        if (LowerAscii(t[i]) != kJsonLd[i]) {
            return false;
        }
    }
    const std::string_view rest = t.substr(kJsonLd.size());
    return rest.empty() || rest.front() == ';' || rest.front() == ' ' || rest.front() == '\t';
}

std::string ScriptText(const GumboNode& script) {
    std::string text;
    const GumboVector* children = Children(script);
    for (unsigned int i = 0; children != nullptr && i < children->length; ++i) {
        const auto* child = static_cast<const GumboNode*>(children->data[i]);
        if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE ||
            child->type == GUMBO_NODE_CDATA) {
            text += child->v.text.text;
        }
    }
    return text;
}

// A saved .json file, or an address that answered with JSON: the first thing after an
// optional byte order mark and white space opens an object or a list.
bool LooksLikeJson(std::string_view page) {
    if (page.substr(0, 3) == "\xEF\xBB\xBF") {
        page.remove_prefix(3);
    }
    const std::size_t first = page.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && (page[first] == '{' || page[first] == '[');
}

void ReadHtml(std::string_view page, Collector& collector) {
    if (!NestingWithinBound(page)) {
        return;
    }
    const HtmlTree tree = HtmlTree::Document(page);
    // A page read once visits each node once; four times over leaves room for the properties
    // that real pages nest in others.
    TextBudget budget{4 * page.size() + 4096, 4 * page.size() + 4096};
    WalkTree(
        tree.Root(),
        [&](const GumboNode& node) {
            if (node.type == GUMBO_NODE_DOCUMENT) {
                return Walk::Into;
            }
            if (node.type != GUMBO_NODE_ELEMENT) {
                return Walk::Over;
            }
            if (IsJsonLdScript(node)) {
                collector.FromJsonText(ScriptText(node));
                return Walk::Over;
            }
            if (IsRecipeItem(node)) {
                collector.FromRecipe(MicrodataItem(node, budget), TextForm::Plain);
            }
            return Walk::Into;
        },
        [](const GumboNode&) {});
}

std::vector<ImportedRecipe> ReadRecipes(std::string_view page, const std::string& pageUrl,
                                        const classification::Classification& vocabulary) {
    // Bytes that are not UTF-8 (a page in another encoding) become U+FFFD here, to be dropped
    // and counted where they stand in a recipe's text.
    std::string repaired;
    if (!IsValidUtf8(page)) {
        repaired = ReplaceInvalidUtf8(page);
        page = repaired;
    }
    Collector collector(pageUrl, vocabulary);
    if (LooksLikeJson(page)) {
        if (const std::optional<Json> document = ParseJsonBlock(page)) {
            collector.FromDocument(*document);
            return collector.Take();
        }
    }
    ReadHtml(page, collector);
    return collector.Take();
}

} // namespace

PageResult ReadRecipePage(std::string_view page, const std::string& pageUrl,
                          const classification::Classification& vocabulary) {
    PageResult result;
    if (page.size() > kMaxPageBytes) {
        result.status = PageStatus::TooLarge;
        return result;
    }
    try {
        result.recipes = ReadRecipes(page, pageUrl, vocabulary);
    } catch (const std::exception&) {
        // Only running out of memory gets here; the page then gives no recipe.
        result.recipes.clear();
    }
    result.status = result.recipes.empty() ? PageStatus::NoRecipe : PageStatus::Ok;
    return result;
}

std::string PageMessage(PageStatus status) {
    switch (status) {
    case PageStatus::Ok:
        return {};
    case PageStatus::TooLarge:
        return "Страница больше 10 МБ: рецепт не читается.";
    case PageStatus::NoRecipe:
        return "На странице не найден рецепт.";
    }
    return {};
}

} // namespace timyanka::webimport
