#include "webimport/value_text.h"

#include "webimport/html_tree.h"

namespace timyanka::webimport {
namespace {

// Distinct references remembered per page; a hostile page may hold millions.
constexpr std::size_t kMaxRememberedReferences = 1024;

bool IsReferenceChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '#';
}

// The length of the reference starting with the '&' at text[pos]: the letters, digits and
// '#' after it and a closing ';'. A reference cannot hold any other character, so reading
// it apart from its text gives what reading the whole text gives.
std::size_t ReferenceLength(std::string_view text, std::size_t pos) {
    std::size_t end = pos + 1;
    while (end < text.size() && IsReferenceChar(text[end])) {
        ++end;
    }
    if (end < text.size() && text[end] == ';') {
        ++end;
    }
    return end - pos;
}

} // namespace

std::string ValueDecoder::Text(std::string_view value, TextForm form) {
    if (form == TextForm::Plain || value.find_first_of("<&") == std::string_view::npos) {
        return std::string(value);
    }
    if (value.find('<') != std::string_view::npos) {
        return MarkupText(value);
    }
    std::string out;
    out.reserve(value.size());
    std::size_t pos = 0;
    while (pos < value.size()) {
        const std::size_t amp = value.find('&', pos);
        if (amp == std::string_view::npos) {
            out.append(value.substr(pos));
            break;
        }
        out.append(value.substr(pos, amp - pos));
        const std::size_t length = ReferenceLength(value, amp);
        if (length == 1) {
            out.push_back('&');
        } else {
            out.append(Reference(value.substr(amp, length)));
        }
        pos = amp + length;
    }
    return out;
}

const std::string& ValueDecoder::Reference(std::string_view reference) {
    const std::string key(reference);
    if (const auto it = references_.find(key); it != references_.end()) {
        return it->second;
    }
    std::string decoded = MarkupText(reference);
    if (references_.size() >= kMaxRememberedReferences) {
        scratch_ = std::move(decoded);
        return scratch_;
    }
    return references_.emplace(key, std::move(decoded)).first->second;
}

} // namespace timyanka::webimport
