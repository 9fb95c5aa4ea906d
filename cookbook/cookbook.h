// The open cookbook: the recipe store with its search index, the listed recipes, the shown
// recipe, the base file's name, the filter codes and the history of changes. It offers the
// program's operations and keeps their promises itself: every Id is its position, every
// listed Id names a recipe, the current recipe is one whenever the list is not empty, and a
// search never sees stale text. Every change of the base can be undone and done again.
#pragma once

#include "base/base_file.h"
#include "base/merge.h"
#include "base/recept_store.h"
#include "base/search.h"
#include "cookbook/history.h"
#include "cookbook/spisok_builder.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace timyanka::cookbook {

inline constexpr const char* kDefaultBaseFile = "BaseRecept.tmk";
inline constexpr const char* kNewBaseFile = "New.tmk";

// The order of names (Windows-1251) by the user's collation: position k of the result is
// the index of the k-th name. Used for names the built-in weights cannot order.
using NameOrder = std::function<std::vector<std::size_t>(std::span<const std::string_view>)>;

class Cookbook {
public:
    explicit Cookbook(int32_t capacity = base::kDefaultReceptCapacity);

    // What is open.
    const base::ReceptStore& Store() const { return store_; }
    const base::TRecept& Recept(int32_t id) const { return store_.Recept(id); }
    int32_t ReceptCount() const { return store_.ReceptCount(); }
    int32_t Capacity() const { return store_.Capacity(); }
    const std::string& BaseFileName() const { return baseFileName_; }
    bool IsRecept(int32_t id) const { return id >= 0 && id < ReceptCount(); }

    // The listed recipes, in display order, and the one the detail pane shows.
    const std::vector<int32_t>& Spisok() const { return spisok_; }
    int32_t SpisokCount() const { return static_cast<int32_t>(spisok_.size()); }
    int32_t CurrentRecept() const { return currentRecept_; }
    // The detail pane shows this recipe now; an Id that names no recipe is ignored.
    void SetCurrentRecept(int32_t id);

    // The codes the pickers chose; the pickers' texts decide with them.
    const FilterCodes& Filters() const { return filters_; }
    FilterCodes& Filters() { return filters_; }

    // Browsing: each makes a new list; none is a change of the base.
    void BuildSpisok(const PickerTexts& pickers);
    // The matching recipes among those the pickers select, or among all of them.
    void SearchSpisok(const base::SearchQuery& query, const PickerTexts& pickers);
    void SearchBase(const base::SearchQuery& query);
    // The marked recipes, in table order.
    void ListMarked();
    std::vector<int32_t> MarkedIds() const;
    // The list in alphabetical order of names; `fallback` orders names the built-in weights
    // cannot.
    void SortSpisok(const NameOrder& fallback);
    // Marks or unmarks one recipe; false for an Id that names none.
    bool ToggleMark(int32_t id);

    // Changes of the base, each one step of the history.
    void ClearMarks();
    base::AppendStatus AddRecept(base::TRecept recept);
    // Overwrites the stored fields of a recipe; its Id and mark stay.
    void ChangeRecept(int32_t id, const base::TRecept& recept);
    // The recipes after it move up one place and take their new positions as Id.
    void DeleteRecept(int32_t id);
    // Appends the recipes of another base file whose names are missing; one step when it
    // added any. When memory runs out (load status OutOfMemory) what it appended is taken
    // back and nothing changes.
    base::MergeFileResult MergeFile(const std::string& path, bool markAdded);
    // An empty base named "New.tmk"; the list is empty.
    void NewBase();
    // The base file's name becomes `path` whether the file reads well or not; its recipes
    // replace the store when it reads well, and the store is untouched otherwise. When memory
    // runs out (OutOfMemory) nothing changes, the name included.
    base::LoadResult Open(const std::string& path);
    // The base read at start: like Open, but the history starts afresh with it. When memory
    // runs out (OutOfMemory) nothing changes: the store, the name and the history stay.
    base::LoadResult Load(const std::string& path);

    // Saving. A save that writes the whole base marks the history's clean point.
    base::SaveResult Save();
    // Names the base `path`, then saves it there.
    base::SaveResult SaveAs(const std::string& path);
    base::SaveResult SaveMarked(const std::string& path) const;
    // Whether the base has changes no save has written.
    bool Modified() const { return history_.Modified(); }

    // The history.
    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }
    // The step Undo or Redo would take (UTF-8), empty when there is none.
    std::string UndoTitle() const;
    std::string RedoTitle() const;
    // False when there was nothing to undo or redo. The list keeps only the recipes that
    // are still there; the caller rebuilds it.
    bool Undo();
    bool Redo();
    const History& Changes() const { return history_; }

private:
    // Sets the list; the current recipe follows its first entry.
    void SetSpisok(std::vector<int32_t> ids);
    // After the store changed: listed Ids that name no recipe any more are dropped.
    void KeepListValid();
    // After recipe `id` went or came back: the list and the current recipe follow the
    // recipes, whose Ids behind it moved.
    void Removed(int32_t id);
    void Inserted(int32_t id);
    // Exchanges the store and the base file name with those of a whole-base step.
    void SwapBase(Step& step);
    void Apply(Step& step, bool redo);

    base::ReceptStore store_;
    base::SearchIndex index_; // follows the store lazily: synced by each search
    std::string baseFileName_;
    FilterCodes filters_;
    std::vector<int32_t> spisok_;
    int32_t currentRecept_ = 0;
    History history_;
};

} // namespace timyanka::cookbook
