// Recipes read from a web page: every schema.org Recipe a page publishes (JSON-LD blocks and
// microdata), turned into the program's recipes in Windows-1251 with the classification
// matched against the vocabularies. The page is hostile input: nothing in it is run, a page
// over the size limit is refused, a JSON block nested too deeply is skipped.
#pragma once

#include "base/recept.h"
#include "classification/classification.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace timyanka::webimport {

// The largest page read, from the network or from a file.
inline constexpr std::size_t kMaxPageBytes = 10 * 1024 * 1024;
// JSON nested deeper than this is not read.
inline constexpr int kMaxJsonDepth = 64;
// Names are cut to this many characters, at a blank, as the editor's name field allows.
inline constexpr std::size_t kMaxNameChars = 200;

// One recipe of a page, ready for the add dialog.
struct ImportedRecipe {
    // Name, Ingridient and Text filled (Windows-1251); the codes are those matched below,
    // else the add dialog's defaults: the vocabularies' second cuisine and feature entries,
    // class " ДРУГОЙ" and no sub-class (-1).
    base::TRecept recept;
    // What the page's classification matched; nothing where it matched nothing.
    std::optional<int32_t> national; // a cuisine code
    std::optional<int32_t> klass;    // a class index (2..16 when a sub-class matched)
    std::optional<int32_t> podClass; // a sub-class code of `klass`
    // Characters Windows-1251 cannot hold: replaced by a plain form (½ as 1/2) or dropped.
    int32_t replaced = 0;
    int32_t dropped = 0;
};

enum class PageStatus { Ok, TooLarge, NoRecipe };

struct PageResult {
    PageStatus status = PageStatus::NoRecipe;
    std::vector<ImportedRecipe> recipes; // in page order; empty unless Ok
};

// Reads a page (UTF-8 HTML, or a JSON-LD document such as a saved .json file). `pageUrl`
// is the address the page came from, empty for a saved file: it becomes the "Источник: "
// line when the recipe names no `url` of its own. Bytes that are not UTF-8 are dropped and
// counted; a recipe the page publishes twice (same name, ingredients and steps, say as
// JSON-LD and as microdata) is given once; a page whose elements nest deeper than any real page
// (webimport/html_nesting.h) is not parsed and gives no recipe. Never throws.
PageResult ReadRecipePage(std::string_view page, const std::string& pageUrl,
                          const classification::Classification& vocabulary);

// The message for a page that gave no recipe (UTF-8): "На странице не найден рецепт." or
// the size limit; empty for Ok.
std::string PageMessage(PageStatus status);

} // namespace timyanka::webimport
