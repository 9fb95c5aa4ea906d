// Finding recipes by words: Matches and Search apply the one matching rule of the program to
// the store's own bytes, folding case as they go (text::FoldedWord), so that a search needs no
// lower-cased copy of the base. SearchBaseFile applies the same rule to a base file read in
// place, for a search that has no store to search.
#pragma once

#include "base/base_file.h"
#include "base/recept.h"
#include "text/fold_find.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace timyanka::base {

// The search panel offers this many word fields.
inline constexpr int kMaxSearchWords = 5;

// Which parts of a recipe are searched; they are tried in this order.
struct SearchFields {
    bool name = true;
    bool ingredients = false;
    bool text = false;
};

// The words and fields of one search, prepared once when the search starts.
class SearchQuery {
public:
    // Words in Windows-1251 exactly as typed (no trimming). Empty words are dropped: an empty
    // word would occur everywhere. A query left without words matches nothing.
    SearchQuery(std::span<const std::string> words, SearchFields fields);

    const std::vector<text::FoldedWord>& Words() const { return words_; }
    SearchFields Fields() const { return fields_; }
    bool Empty() const { return words_.empty(); }

private:
    std::vector<text::FoldedWord> words_;
    SearchFields fields_;
};

// The matching rule: the recipe matches when every word occurs, as a substring anywhere and
// without regard to case, in one and the same of the chosen fields; the lines of a field are
// read joined with nothing between them.
bool Matches(const TRecept& recept, const SearchQuery& query);

// The matching candidates in candidate order, each Id at most once; an Id outside `recepts`
// never matches.
std::vector<int32_t> Search(std::span<const TRecept> recepts, std::span<const int32_t> candidates,
                            const SearchQuery& query);

// The recipes a search of a base file found, in Id order, with their names as the file holds
// them (Windows-1251).
struct FoundRecepts {
    std::vector<int32_t> ids;
    std::vector<std::string> names;
};

// What Search over the whole base finds once the file at `path` is loaded, found without
// loading it: the file's bytes are read a window at a time, and a field's lines are joined
// only while its record is still to be matched. The file is judged as ReadBaseFile judges it
// (the same result); `found` is filled only when it is Ok.
LoadResult SearchBaseFile(const std::string& path, int32_t capacity, const SearchQuery& query,
                          FoundRecepts& found);

// The same over a file's bytes in memory, judged as ParseBase judges them.
ParseResult SearchBaseBytes(std::string_view bytes, int32_t capacity, const SearchQuery& query,
                            FoundRecepts& found);

} // namespace timyanka::base
