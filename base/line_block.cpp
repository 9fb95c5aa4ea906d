#include "base/line_block.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <utility>

namespace timyanka::base {
namespace {

constexpr std::size_t kMax = std::numeric_limits<uint32_t>::max();

std::size_t JoinedSize(const auto& lines) {
    std::size_t bytes = 0;
    for (const auto& line : lines) {
        bytes += std::string_view(line).size();
    }
    return bytes;
}

} // namespace

LineBlock::Room LineBlock::RoomOf() const {
    Room room;
    if (data_ != nullptr) {
        std::memcpy(&room, data_.get(), kHeader);
    }
    return room;
}

char* LineBlock::Ends() const {
    return data_.get() + kHeader + RoomOf().bytes;
}

uint32_t LineBlock::End(std::size_t i) const {
    uint32_t end = 0;
    std::memcpy(&end, Ends() + i * sizeof end, sizeof end);
    return end;
}

void LineBlock::Reserve(std::size_t lines, std::size_t bytes) {
    // The ends are 32-bit: a field of four gigabytes cannot be held, as memory could not.
    if (lines > kMax || bytes > kMax) {
        throw std::bad_alloc();
    }
    if (lines == 0 && bytes == 0) {
        data_.reset();
        return;
    }
    const Room room{static_cast<uint32_t>(lines), static_cast<uint32_t>(bytes)};
    auto fresh = std::make_unique_for_overwrite<char[]>(kHeader + bytes + lines * sizeof(uint32_t));
    std::memcpy(fresh.get(), &room, kHeader);
    if (data_ != nullptr) {
        std::memcpy(fresh.get() + kHeader, Bytes(), bytes_);
        std::memcpy(fresh.get() + kHeader + bytes, Ends(), lines_ * sizeof(uint32_t));
    }
    data_ = std::move(fresh);
}

LineBlock::LineBlock(std::initializer_list<std::string_view> lines) {
    Reserve(lines.size(), JoinedSize(lines));
    for (std::string_view line : lines) {
        push_back(line);
    }
}

LineBlock::LineBlock(const Lines& lines) {
    Reserve(lines.size(), JoinedSize(lines));
    for (const std::string& line : lines) {
        push_back(line);
    }
}

LineBlock::LineBlock(const LineBlock& other) {
    *this = other;
}

LineBlock::LineBlock(LineBlock&& other) noexcept
    : data_(std::move(other.data_)), lines_(std::exchange(other.lines_, 0)),
      bytes_(std::exchange(other.bytes_, 0)) {}

LineBlock& LineBlock::operator=(const LineBlock& other) {
    if (this != &other) {
        LineBlock copy;
        copy.Reserve(other.lines_, other.bytes_);
        if (other.lines_ > 0) {
            std::memcpy(copy.data_.get() + kHeader, other.Bytes(), other.bytes_);
            std::memcpy(copy.Ends(), other.Ends(), other.lines_ * sizeof(uint32_t));
        }
        copy.lines_ = other.lines_;
        copy.bytes_ = other.bytes_;
        *this = std::move(copy);
    }
    return *this;
}

LineBlock& LineBlock::operator=(LineBlock&& other) noexcept {
    data_ = std::move(other.data_);
    lines_ = std::exchange(other.lines_, 0);
    bytes_ = std::exchange(other.bytes_, 0);
    return *this;
}

void LineBlock::push_back(std::string_view line) {
    const std::size_t bytes = std::size_t{bytes_} + line.size();
    const Room room = RoomOf();
    std::string kept; // a line of this very block, which must outlive the move to a new one
    if (lines_ == room.lines || bytes > room.bytes) {
        if (!line.empty() && data_ != nullptr && line.data() >= Bytes() &&
            line.data() < Bytes() + bytes_) {
            kept.assign(line);
            line = kept;
        }
        // Room doubles as a vector's does, so that a field built line by line costs few copies.
        Reserve(lines_ == room.lines ? std::max<std::size_t>(4, 2 * std::size_t{room.lines})
                                     : room.lines,
                bytes > room.bytes ? std::max(bytes, 2 * std::size_t{room.bytes}) : room.bytes);
    }
    if (!line.empty()) {
        std::memcpy(data_.get() + kHeader + bytes_, line.data(), line.size());
    }
    const auto end = static_cast<uint32_t>(bytes);
    std::memcpy(Ends() + std::size_t{lines_} * sizeof end, &end, sizeof end);
    ++lines_;
    bytes_ = end;
}

Lines LineBlock::ToLines() const {
    return Lines(begin(), end());
}

bool operator==(const LineBlock& a, const LineBlock& b) {
    return a.lines_ == b.lines_ && a.Joined() == b.Joined() &&
           (a.lines_ == 0 || std::memcmp(a.Ends(), b.Ends(), a.lines_ * sizeof(uint32_t)) == 0);
}

} // namespace timyanka::base
