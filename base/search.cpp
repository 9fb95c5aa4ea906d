#include "base/search.h"

#include "base/base_scan.h"

namespace timyanka::base {
namespace {

bool AllWordsIn(std::string_view field, const std::vector<text::FoldedWord>& words) {
    for (const text::FoldedWord& w : words) {
        if (!w.In(field)) {
            return false;
        }
    }
    return true;
}

bool AnyField(SearchFields fields) {
    return fields.name || fields.ingredients || fields.text;
}

// The search of a base file, record by record as the scan reads it: a field's lines are joined
// into one reused buffer, as a recipe's field lies in memory, and tested by the same rule, only
// while the record has not matched yet, in the order Matches tries the fields.
class FileSearchSink {
public:
    FileSearchSink(const SearchQuery& query, FoundRecepts& found)
        : words_(query.Words()), fields_(query.Fields()),
          searching_(!query.Empty() && AnyField(query.Fields())), found_(found) {}

    static constexpr bool kNeedsText = true;

    void Begin(int32_t) {}
    void National(int32_t, int32_t) {}
    void Name(int32_t, std::string_view name) {
        // Kept for the result: the scan's view of it lasts only for this call.
        name_.assign(name);
        matched_ = searching_ && fields_.name && AllWordsIn(name_, words_);
    }
    void BeginLines(int32_t, LinesField field, int32_t) {
        const bool chosen = field == LinesField::Ingridient ? fields_.ingredients : fields_.text;
        joining_ = searching_ && chosen && !matched_;
        joined_.clear();
    }
    void Line(int32_t, LinesField, int32_t, std::string_view line) {
        if (joining_) {
            joined_.append(line);
        }
    }
    void EndLines(int32_t, LinesField) {
        if (joining_) {
            matched_ = AllWordsIn(joined_, words_);
            joining_ = false;
        }
    }
    void Codes(int32_t id, int32_t, int32_t, int32_t) {
        if (matched_) {
            found_.ids.push_back(id);
            found_.names.push_back(name_);
        }
    }
    void Restart() { found_ = {}; }

private:
    const std::vector<text::FoldedWord>& words_;
    SearchFields fields_;
    bool searching_;
    FoundRecepts& found_;
    std::string name_;
    std::string joined_;
    bool matched_ = false;
    bool joining_ = false;
};

} // namespace

SearchQuery::SearchQuery(std::span<const std::string> words, SearchFields fields)
    : fields_(fields) {
    words_.reserve(words.size());
    for (const std::string& w : words) {
        if (!w.empty()) {
            words_.emplace_back(w);
        }
    }
}

bool Matches(const TRecept& recept, const SearchQuery& query) {
    if (query.Empty()) {
        return false;
    }
    const SearchFields fields = query.Fields();
    const auto& words = query.Words();
    return (fields.name && AllWordsIn(recept.Name, words)) ||
           (fields.ingredients && AllWordsIn(recept.Ingridient.Joined(), words)) ||
           (fields.text && AllWordsIn(recept.Text.Joined(), words));
}

std::vector<int32_t> Search(std::span<const TRecept> recepts, std::span<const int32_t> candidates,
                            const SearchQuery& query) {
    std::vector<int32_t> found;
    if (query.Empty() || !AnyField(query.Fields())) {
        return found;
    }
    constexpr std::size_t kAhead = 4;
    const SearchFields fields = query.Fields();
    std::vector<bool> taken(recepts.size());
    const auto valid = [&recepts](int32_t id) {
        return id >= 0 && static_cast<std::size_t>(id) < recepts.size();
    };
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        // Each recipe's fields lie in blocks of their own: asking for those of a recipe a few
        // places on while this one is searched hides the wait for memory, which would otherwise
        // be a good part of a search's time.
        if (k + kAhead < candidates.size() && valid(candidates[k + kAhead])) {
            const TRecept& next = recepts[static_cast<std::size_t>(candidates[k + kAhead])];
            if (fields.name) {
                __builtin_prefetch(next.Name.data());
            }
            if (fields.ingredients) {
                __builtin_prefetch(next.Ingridient.Joined().data());
            }
            if (fields.text) {
                __builtin_prefetch(next.Text.Joined().data());
            }
        }
        const int32_t id = candidates[k];
        if (!valid(id)) {
            continue;
        }
        const auto i = static_cast<std::size_t>(id);
        if (!taken[i] && Matches(recepts[i], query)) {
            taken[i] = true;
            found.push_back(id);
        }
    }
    return found;
}

LoadResult SearchBaseFile(const std::string& path, int32_t capacity, const SearchQuery& query,
                          FoundRecepts& found) {
    found = {};
    FileSearchSink sink(query, found);
    LoadResult result = ScanBaseFile(path, capacity, sink, FileHold::StreamedWindow);
    if (result.status != LoadStatus::Ok) {
        found = {};
    }
    return result;
}

ParseResult SearchBaseBytes(std::string_view bytes, int32_t capacity, const SearchQuery& query,
                            FoundRecepts& found) {
    found = {};
    MemorySource source(bytes);
    FileSearchSink sink(query, found);
    ParseResult result = ScanBase(source, capacity, sink);
    if (result.status != ParseStatus::Ok) {
        found = {};
    }
    return result;
}

} // namespace timyanka::base
