// The lines of one field of a recipe (its ingredients or its text) kept in one block of bytes,
// one after another with nothing between them, and where each ends. A recipe costs a few
// allocations instead of one per line, and the field's text lies whole for the search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace timyanka::base {

// A line list as it is built line by line (an editor's memo, an imported page, a journal):
// duplicates and empty lines allowed.
using Lines = std::vector<std::string>;

class LineBlock {
public:
    // The lines in order, each a view into the block, valid until the block changes.
    class Iterator {
    public:
        using iterator_concept = std::random_access_iterator_tag;
        using iterator_category = std::input_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using reference = std::string_view;

        Iterator() = default;
        Iterator(const LineBlock* block, std::size_t i) : block_(block), i_(i) {}

        std::string_view operator*() const { return (*block_)[i_]; }
        std::string_view operator[](difference_type n) const {
            return (*block_)[i_ + static_cast<std::size_t>(n)];
        }
        Iterator& operator++() {
            ++i_;
            return *this;
        }
        Iterator operator++(int) { return {block_, i_++}; }
        Iterator& operator--() {
            --i_;
            return *this;
        }
        Iterator operator--(int) { return {block_, i_--}; }
        Iterator& operator+=(difference_type n) {
            i_ += static_cast<std::size_t>(n);
            return *this;
        }
        Iterator& operator-=(difference_type n) {
            i_ -= static_cast<std::size_t>(n);
            return *this;
        }
        friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
        friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) {
            return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.i_ == b.i_; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.i_ <=> b.i_; }

    private:
        const LineBlock* block_ = nullptr;
        std::size_t i_ = 0;
    };

    using value_type = std::string_view;
    using iterator = Iterator;
    using const_iterator = Iterator;

    LineBlock() = default;
    LineBlock(std::initializer_list<std::string_view> lines);
    // A list built line by line becomes a field as it is.
    LineBlock(const Lines& lines); // NOLINT(google-explicit-constructor)
    // A copy holds exactly the memory its lines need, whatever room the original had.
    LineBlock(const LineBlock& other);
    LineBlock(LineBlock&& other) noexcept;
    LineBlock& operator=(const LineBlock& other);
    LineBlock& operator=(LineBlock&& other) noexcept;
    ~LineBlock() = default;

    std::size_t size() const { return lines_; }
    bool empty() const { return lines_ == 0; }
    // Const, so that an assignment to a line, which could only change a copy, does not compile.
    const std::string_view operator[](std::size_t i) const {
        const uint32_t begin = i == 0 ? 0 : End(i - 1);
        return {Bytes() + begin, End(i) - begin};
    }
    const std::string_view front() const { return (*this)[0]; }
    const std::string_view back() const { return (*this)[size() - 1]; }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

    // Every line joined with nothing between them, as the search reads a field.
    std::string_view Joined() const { return {Bytes(), bytes_}; }

    void push_back(std::string_view line);
    void clear() {
        lines_ = 0;
        bytes_ = 0;
    }

    Lines ToLines() const;

    friend bool operator==(const LineBlock& a, const LineBlock& b);

private:
    // One allocation holds a field: a header with the room for ends and for bytes, the bytes,
    // then the ends (line i is bytes [end of i - 1, end of i)). A recipe's two fields are two
    // allocations and a record of 16 bytes each, whatever their number of lines. The bytes come
    // first, so that the search finds them without reading the header.
    struct Room {
        uint32_t lines = 0;
        uint32_t bytes = 0;
    };
    static constexpr std::size_t kHeader = sizeof(Room);

    Room RoomOf() const;
    uint32_t End(std::size_t i) const;
    const char* Bytes() const { return data_ == nullptr ? "" : data_.get() + kHeader; }
    char* Ends() const;
    // A fresh block with this much room holding the current lines.
    void Reserve(std::size_t lines, std::size_t bytes);

    std::unique_ptr<char[]> data_;
    uint32_t lines_ = 0;
    uint32_t bytes_ = 0;
};

} // namespace timyanka::base
