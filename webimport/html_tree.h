// HTML through the Gumbo parser: a parsed tree that frees itself, a walk over it that needs
// no recursion (a page may nest deeper than the stack allows), and the text of a subtree as
// a reader sees it, with its block boundaries as line breaks.
#pragma once

#include <gumbo.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace timyanka::webimport {

class HtmlTree {
public:
    // A whole document, or a fragment as the content of a <div> (the markup inside a JSON
    // text). The text must stay alive as long as the tree: Gumbo points into it.
    static HtmlTree Document(std::string_view html);
    static HtmlTree Fragment(std::string_view html);

    // The document node, or for a fragment the element holding its nodes.
    const GumboNode& Root() const;

private:
    struct Free {
        void operator()(GumboOutput* output) const;
    };
    explicit HtmlTree(GumboOutput* output);

    std::unique_ptr<GumboOutput, Free> output_;
    bool fragment_ = false;
};

// The node's children, or none for a text or comment node.
const GumboVector* Children(const GumboNode& node);

// An element's attribute value (entities decoded); nullptr when the element has none of
// that name or the node is no element.
const char* Attribute(const GumboNode& node, const char* name);

bool IsElement(const GumboNode& node, GumboTag tag);

// What `enter` tells the walk to do with a node.
enum class Walk {
    Into, // visit its children, then call `leave` for it
    Over, // go on with the node after it
    Stop, // end the walk
};

// Visits the subtree in document order: `enter(node)` before a node's children, then
// `leave(node)` after them.
template <typename Enter, typename Leave>
void WalkTree(const GumboNode& root, Enter&& enter, Leave&& leave);

// What the texts taken from one page may cost together: nodes visited and bytes copied. A
// page can nest properties in properties, each one's text holding all those inside it, and
// would otherwise multiply its ten megabytes many times over.
struct TextBudget {
    std::size_t nodes = 0;
    std::size_t bytes = 0;
};

// The text of a subtree: the text nodes in order, a line break at <br> and around block
// elements (<p>, <li>, <div>, headings, table rows ...), a blank between table cells;
// scripts, styles and templates give nothing. UTF-8. With a budget, the text ends where the
// budget does.
std::string NodeText(const GumboNode& node, TextBudget* budget = nullptr);

// The text of a value that may hold markup and entities (a JSON text of a page): read as an
// HTML fragment when it holds '<' or '&', else given back as it is.
std::string MarkupText(std::string_view value);

// ---- Template definition ----------------------------------------------------------------

template <typename Enter, typename Leave>
void WalkTree(const GumboNode& root, Enter&& enter, Leave&& leave) {
    struct Frame {
        const GumboNode* node;
        unsigned int next; // the child to visit next
    };
    const Walk first = enter(root);
    if (first != Walk::Into) {
        return;
    }
    std::vector<Frame> stack{{&root, 0}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        const GumboVector* children = Children(*top.node);
        if (children == nullptr || top.next >= children->length) {
            const GumboNode* done = top.node;
            stack.pop_back();
            leave(*done);
            continue;
        }
        const auto* child = static_cast<const GumboNode*>(children->data[top.next++]);
        const Walk next = enter(*child);
        if (next == Walk::Stop) {
            return;
        }
        if (next == Walk::Into) {
            stack.push_back({child, 0});
        }
    }
}

} // namespace timyanka::webimport
