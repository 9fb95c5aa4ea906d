#include "webimport/json_block.h"

#include "webimport/recipe_page.h"

#include <utility>
#include <vector>

namespace timyanka::webimport {
namespace {

// Builds the document as the parser reads it and stops the parse at the first container
// nested deeper than the bound, before the document grows any deeper: the parser itself
// keeps no recursion, so a block of a million brackets costs one pass and no stack.
class BoundedBuilder final : public nlohmann::json_sax<Json> {
public:
    explicit BoundedBuilder(Json& root) : root_(root) {}

    bool null() override { return Put(Json(nullptr)); }
    bool boolean(bool v) override { return Put(Json(v)); }
    bool number_integer(number_integer_t v) override { return Put(Json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Put(Json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return Put(Json(v)); }
    bool string(string_t& v) override { return Put(Json(std::move(v))); }
    bool binary(binary_t& v) override { return Put(Json(std::move(v))); }

    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool key(string_t& k) override {
        member_ = &(*stack_.back())[k];
        return true;
    }
    bool end_object() override {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_array() override {
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    bool Open(Json&& container) {
        if (stack_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
            return false;
        }
        stack_.push_back(Slot(std::move(container)));
        return true;
    }
    bool Put(Json&& v) {
        Slot(std::move(v));
        return true;
    }
    // Puts a value where the document expects the next one and returns where it went.
    // Pointers into a container stay valid while it is on the stack: nothing is added to a
    // container before its open child is closed.
    Json* Slot(Json&& v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Json& top = *stack_.back();
        if (top.is_array()) {
            top.push_back(std::move(v));
            return &top.back();
        }
        *member_ = std::move(v);
        return member_;
    }

    Json& root_;
    std::vector<Json*> stack_;
    Json* member_ = nullptr;
};

} // namespace

std::optional<Json> ParseJsonBlock(std::string_view text) {
    try {
        Json doc;
        BoundedBuilder builder(doc);
        if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
            return std::nullopt;
        }
        return doc;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

} // namespace timyanka::webimport
