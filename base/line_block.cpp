#include "base/line_block.h"

#include <limits>
#include <new>

namespace timyanka::base {

LineBlock::LineBlock(std::initializer_list<std::string_view> lines) {
    ends_.reserve(lines.size());
    for (std::string_view line : lines) {
        push_back(line);
    }
}

LineBlock::LineBlock(const Lines& lines) {
    std::size_t bytes = 0;
    for (const std::string& line : lines) {
        bytes += line.size();
    }
    bytes_.reserve(bytes);
    ends_.reserve(lines.size());
    for (const std::string& line : lines) {
        push_back(line);
    }
}

void LineBlock::push_back(std::string_view line) {
    // The ends are 32-bit: a field of four gigabytes cannot be held, as memory could not.
    if (line.size() > std::numeric_limits<uint32_t>::max() - bytes_.size()) {
        throw std::bad_alloc();
    }
    bytes_.append(line);
    ends_.push_back(static_cast<uint32_t>(bytes_.size()));
}

void LineBlock::clear() {
    bytes_.clear();
    ends_.clear();
}

void LineBlock::Assign(std::string_view bytes, std::span<const uint32_t> ends) {
    // Fresh containers rather than assign(), which would keep a larger capacity.
    bytes_ = std::string(bytes);
    ends_ = std::vector<uint32_t>(ends.begin(), ends.end());
}

Lines LineBlock::ToLines() const {
    return Lines(begin(), end());
}

} // namespace timyanka::base
