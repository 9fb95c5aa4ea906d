/*
 * Wraps the Gumbo parser and reading of its trees. Parse turns a failed parse into bad_alloc, and
 * HtmlTree owns the output through a unique_ptr whose deleter hands it back to Gumbo. WalkTree,
 * defined in the header, drives both NodeText and the microdata reader: NodeText appends text
 * nodes and adds line breaks around blocks, optionally charged to a TextBudget shared across
 * calls. MarkupText parses a fragment only when a value could hold markup or entities.
 */
#include "webimport/html_tree.h"

#include <new>

namespace timyanka::webimport {
namespace {

GumboOutput* Parse(std::string_view html, GumboTag fragmentContext) {
    GumboOptions options = kGumboDefaultOptions;
    // The parse errors of a page are of no use here; recording them costs time and memory.
    options.max_errors = 0;
    options.fragment_context = fragmentContext;
    GumboOutput* output = gumbo_parse_with_options(&options, html.data(), html.size());
    // A null output becomes an exception, so no HtmlTree ever holds a null output.
    if (output == nullptr) {
        throw std::bad_alloc();
    }
    return output;
}

// Elements that stand on lines of their own.
bool IsBlock(GumboTag tag) {
    switch (tag) {
    case GUMBO_TAG_ADDRESS:
    case GUMBO_TAG_ARTICLE:
    case GUMBO_TAG_ASIDE:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_FIELDSET:
    case GUMBO_TAG_FIGCAPTION:
    case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_FOOTER:
    case GUMBO_TAG_FORM:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_HEADER:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_MAIN:
    case GUMBO_TAG_NAV:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_P:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_UL:
        return true;
    default:
        return false;
    }
}

// Elements whose content no reader sees.
bool IsHidden(GumboTag tag) {
    return tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE || tag == GUMBO_TAG_TEMPLATE;
}

bool IsText(const GumboNode& node) {
    return node.type == GUMBO_NODE_TEXT || node.type == GUMBO_NODE_WHITESPACE ||
           node.type == GUMBO_NODE_CDATA;
}

} // namespace

HtmlTree::HtmlTree(GumboOutput* output) : output_(output) {}

HtmlTree HtmlTree::Document(std::string_view html) {
    // GUMBO_TAG_LAST is the fragment context in Gumbo's default options, so the parse is that of a
    // whole document.
    return HtmlTree(Parse(html, GUMBO_TAG_LAST));
}

HtmlTree HtmlTree::Fragment(std::string_view html) {
    HtmlTree tree(Parse(html, GUMBO_TAG_DIV));
    tree.fragment_ = true;
    return tree;
}

const GumboNode& HtmlTree::Root() const {
    return fragment_ ? *output_->root : *output_->document;
}

void HtmlTree::Free::operator()(GumboOutput* output) const {
    // The default options name the same allocator as the copy used in Parse, which changed only
    // max_errors and fragment_context.
    gumbo_destroy_output(&kGumboDefaultOptions, output);
}

const GumboVector* Children(const GumboNode& node) {
    switch (node.type) {
    case GUMBO_NODE_DOCUMENT:
        return &node.v.document.children;
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE:
        return &node.v.element.children;
    default:
        return nullptr;
    }
}

const char* Attribute(const GumboNode& node, const char* name) {
    // Only these node types use the element member of the union; reading it for a text node would
    // read the wrong member.
    if (node.type != GUMBO_NODE_ELEMENT && node.type != GUMBO_NODE_TEMPLATE) {
        return nullptr;
    }
    const GumboAttribute* a = gumbo_get_attribute(&node.v.element.attributes, name);
    return a == nullptr ? nullptr : a->value;
}

bool IsElement(const GumboNode& node, GumboTag tag) {
    return node.type == GUMBO_NODE_ELEMENT && node.v.element.tag == tag;
}

std::string NodeText(const GumboNode& node, TextBudget* budget) {
    std::string text;
    WalkTree(
        node,
        [&](const GumboNode& n) {
            // Each visited node costs one from the budget; once nodes or bytes run out the walk
            // stops, and the elements still open get no closing line break.
            if (budget != nullptr) {
                if (budget->nodes == 0 || budget->bytes == 0) {
                    return Walk::Stop;
                }
                --budget->nodes;
            }
            if (IsText(n)) {
                std::string_view piece = n.v.text.text;
                if (budget != nullptr) {
                    // With 5 bytes left, "hello world" gives "hello" and leaves 0, which stops the
                    // walk at the next node.
                    piece = piece.substr(0, budget->bytes);
                    budget->bytes -= piece.size();
                }
                text += piece;
                return Walk::Over;
            }
            if (n.type == GUMBO_NODE_DOCUMENT) {
                return Walk::Into;
            }
            // Comments and hidden elements are skipped along with their whole subtree.
            if (n.type != GUMBO_NODE_ELEMENT || IsHidden(n.v.element.tag)) {
                return Walk::Over;
            }
            const GumboTag tag = n.v.element.tag;
            // Blocks get a break before their content and, on leave, after it: "<p>a</p><p>b</p>"
            // reads "\na\n\nb\n".
            if (tag == GUMBO_TAG_BR || IsBlock(tag)) {
                text += '\n';
            }
            return Walk::Into;
        },
        [&](const GumboNode& n) {
            if (n.type != GUMBO_NODE_ELEMENT) {
                return;
            }
            const GumboTag tag = n.v.element.tag;
            if (IsBlock(tag)) {
                text += '\n';
            } else if (tag == GUMBO_TAG_TD || tag == GUMBO_TAG_TH) {
                // Cells are no blocks, so "<td>1</td><td>2</td>" reads "1 2 ".
                text += ' ';
            }
        });
    return text;
}

std::string MarkupText(std::string_view value) {
    // Without '<' or '&' there is no tag or entity to decode, and the parse is saved.
    if (value.find_first_of("<&") == std::string_view::npos) {
        return std::string(value);
    }
    // The fragment points into `value`, which outlives it, as the tree is gone when this call
    // returns.
    const HtmlTree fragment = HtmlTree::Fragment(value);
    return NodeText(fragment.Root());
}

} // namespace timyanka::webimport
