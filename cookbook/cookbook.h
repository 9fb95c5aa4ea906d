// The open cookbook: the recipe store, the listed recipes, the shown recipe, the base file's
// name, the filter codes and the history of changes. It offers the program's operations and
// keeps their promises itself: every Id is its position, every listed Id names a recipe, the
// current recipe is one whenever the list is not empty, and a search reads the store itself,
// so it never sees stale text. Every change of the base can be undone and done again.
#pragma once

#include "base/base_file.h"
#include "base/journal.h"
#include "base/merge.h"
#include "base/recept_store.h"
#include "base/search.h"
#include "cookbook/history.h"
#include "cookbook/spisok_builder.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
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

    // Where the journals of unsaved changes are kept; empty (the default) keeps none. From
    // then on every change of the base is in its journal before the command returns.
    void SetJournalFolder(std::string folder) { journalFolder_ = std::move(folder); }
    const std::string& JournalFolder() const { return journalFolder_; }
    // The journal of the open base, for tests and tools: its writer is null while the base has
    // no unsaved changes.
    const BaseJournal& Journal() const { return journal_; }
    // For tests of a run killed in the middle of writing a record: given to every journal
    // writer (see base::JournalWriter::SetMidAppendHook).
    void SetMidAppendHook(void (*hook)(void*), void* context) {
        midAppend_ = hook;
        midAppendContext_ = context;
    }

    // Recovery of the unsaved changes an earlier run left in a journal of the open base.
    struct Recovery {
        std::string journalPath;
        base::JournalContents contents; // its status says whether it can be used
        // The base file is no longer the one the changes were made to: they go to a new file.
        bool baseChanged = false;
    };
    // The journal of the open base that an earlier run left, unless a running program keeps
    // it; nothing when there is none or no journals are kept.
    std::optional<Recovery> FindRecovery() const;
    enum class RecoverStatus { Ok, Damaged, CannotReadStart, OutOfMemory, CannotSave };
    struct RecoverResult {
        RecoverStatus status = RecoverStatus::Ok;
        std::string savedTo;   // the new file, when the base had changed and it was written
        base::SaveResult save; // for CannotSave
    };
    // Applies the changes: to this cookbook as they were made (the base is then unsaved and
    // every restored step can be undone), or, when the base file changed, to the journal's own
    // starting point written as "NAME (восстановлено).tmk" beside the base. Nothing changes
    // unless the whole journal applies.
    RecoverResult Recover(const Recovery& recovery);
    // Deletes the journal without applying it; false when a running program keeps it.
    static bool DiscardRecovery(const Recovery& recovery);
    // Where a base whose file changed gets its restored changes.
    static std::string RecoveredPath(const std::string& basePath);
    // Replays a journal onto its starting point (the file at `startPath`) in `out`, a new
    // cookbook that keeps no journal; every record becomes a step of its history, and the
    // base takes the journal's base path as its name. Damaged when a record does not apply.
    static RecoverStatus ReplayJournal(const base::JournalContents& contents,
                                       const std::string& startPath, Cookbook& out);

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
    // Undo and Redo: the step, then its record in the journal.
    void UndoOrRedo(bool redo);

    // The journal: started (when none is kept yet) before a change, from the base file when
    // the store is still its contents and from `before` otherwise; a record after the change.
    bool Journaling() const { return !journalFolder_.empty(); }
    void PrepareJournal(std::span<const base::TRecept> before);
    void StartJournal(std::span<const base::TRecept> before);
    // Appends the record `make` gives. A journal that cannot take it (the disk is full, memory
    // ran out) takes no more; the command itself has been done all the same.
    template <typename Make> void JournalChange(Make make) noexcept {
        if (!journal_.Writing()) {
            return;
        }
        bool written = false;
        try {
            written = journal_.writer->Append(make());
        } catch (const std::bad_alloc&) {
            written = false;
        }
        if (!written) {
            journal_.writer->Stop();
            JournalFailed();
        }
    }
    void JournalFailed();
    // A journal started afresh from the store as it is, the changes so far folded into it.
    void RestartJournal();
    // Deletes the journal of the open base, with its starting point, if one is kept.
    void DropJournal();
    // A journal of this base from now on, starting from the file just read or written.
    void StartFromFile(const std::string& path, const base::FileState& written);
    void ApplyHook() {
        if (journal_.writer != nullptr) {
            journal_.writer->SetMidAppendHook(midAppend_, midAppendContext_);
        }
    }

    base::ReceptStore store_;
    std::string baseFileName_;
    FilterCodes filters_;
    std::vector<int32_t> spisok_;
    int32_t currentRecept_ = 0;
    History history_;
    std::string journalFolder_;
    BaseJournal journal_;
    void (*midAppend_)(void*) = nullptr;
    void* midAppendContext_ = nullptr;
};

} // namespace timyanka::cookbook
