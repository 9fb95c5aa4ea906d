// schema.org microdata: an element with itemscope read as the JSON object its itemprops
// make, so that one reader serves JSON-LD and microdata alike.
#pragma once

#include "webimport/html_tree.h"
#include "webimport/json_block.h"

namespace timyanka::webimport {

// Whether the element has itemscope and an itemtype ending in "schema.org/Recipe".
bool IsRecipeItem(const GumboNode& element);

// The item of an element with itemscope: "@type" from its first itemtype, and each itemprop
// within it (not within a nested item) that the reader takes as a member; a property given
// once is one value, given more often a list, in document order. A nested item is an object
// in turn, down to kMaxJsonDepth levels (deeper ones are left out). Text values are plain
// text (TextForm::Plain). What the page's budget does not cover is left out.
Json MicrodataItem(const GumboNode& element, TextBudget& budget);

} // namespace timyanka::webimport
