#include "cookbook/cookbook.h"

#include "text/collation.h"
#include "text/cp1251.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <numeric>
#include <utility>

namespace timyanka::cookbook {

namespace {

std::string Quoted(const std::string& utf8) {
    return "«" + utf8 + "»";
}

std::string ReceptTitle(const char* what, const base::TRecept& r) {
    return std::string(what) + " рецепта " + Quoted(text::Cp1251ToUtf8(r.Name));
}

base::LoadResult OutOfMemory() {
    base::LoadResult r;
    r.status = base::LoadStatus::OutOfMemory;
    return r;
}

} // namespace

Cookbook::Cookbook(int32_t capacity) : store_(capacity) {}

void Cookbook::SetCurrentRecept(int32_t id) {
    if (IsRecept(id)) {
        currentRecept_ = id;
    }
}

void Cookbook::SetSpisok(std::vector<int32_t> ids) {
    spisok_ = std::move(ids);
    if (!spisok_.empty()) {
        currentRecept_ = spisok_.front();
    }
}

void Cookbook::KeepListValid() {
    const int32_t count = ReceptCount();
    std::erase_if(spisok_, [count](int32_t id) { return id < 0 || id >= count; });
    if (!IsRecept(currentRecept_)) {
        currentRecept_ = spisok_.empty() ? 0 : spisok_.front();
    }
}

void Cookbook::Removed(int32_t id) {
    std::erase(spisok_, id);
    for (int32_t& listed : spisok_) {
        listed -= listed > id ? 1 : 0;
    }
    if (currentRecept_ == id) {
        currentRecept_ = spisok_.empty() ? 0 : spisok_.front();
    } else if (currentRecept_ > id) {
        --currentRecept_;
    }
    KeepListValid();
}

void Cookbook::Inserted(int32_t id) {
    for (int32_t& listed : spisok_) {
        listed += listed >= id ? 1 : 0;
    }
    currentRecept_ += currentRecept_ >= id ? 1 : 0;
    KeepListValid();
}

void Cookbook::BuildSpisok(const PickerTexts& pickers) {
    SetSpisok(cookbook::BuildSpisok(store_.Recepts(), filters_, pickers));
}

void Cookbook::SearchSpisok(const base::SearchQuery& query, const PickerTexts& pickers) {
    // Every search starts again from the picker selection, not from the list on show.
    BuildSpisok(pickers);
    index_.Sync(store_);
    SetSpisok(base::Search(index_, spisok_, query));
}

void Cookbook::SearchBase(const base::SearchQuery& query) {
    std::vector<int32_t> candidates(static_cast<std::size_t>(ReceptCount()));
    std::iota(candidates.begin(), candidates.end(), 0);
    index_.Sync(store_);
    SetSpisok(base::Search(index_, candidates, query));
}

std::vector<int32_t> Cookbook::MarkedIds() const {
    std::vector<int32_t> ids;
    for (const base::TRecept& r : store_.Recepts()) {
        if (r.Selected != 0) {
            ids.push_back(r.Id);
        }
    }
    return ids;
}

void Cookbook::ListMarked() {
    SetSpisok(MarkedIds());
}

void Cookbook::SortSpisok(const NameOrder& fallback) {
    std::vector<std::string_view> names;
    names.reserve(spisok_.size());
    for (int32_t id : spisok_) {
        names.emplace_back(store_.Recept(id).Name);
    }
    // The weights give the collator's order straight from the bytes; a base of 100,000 names
    // sorts without converting a single one.
    const bool plain = std::all_of(names.begin(), names.end(), text::HasPlainCollation);
    const std::vector<std::size_t> order = plain ? text::PlainSortOrder(names) : fallback(names);
    std::vector<int32_t> sorted;
    sorted.reserve(spisok_.size());
    for (std::size_t i : order) {
        sorted.push_back(spisok_[i]);
    }
    SetSpisok(std::move(sorted));
}

bool Cookbook::ToggleMark(int32_t id) {
    if (!IsRecept(id)) {
        return false;
    }
    store_.ToggleSelected(id);
    return true;
}

void Cookbook::ClearMarks() {
    std::vector<int32_t> marked = MarkedIds();
    if (marked.empty()) {
        return; // nothing changes, so there is nothing to take back
    }
    store_.ClearMarks();
    Step step(Step::Kind::ClearMarks, "снятие выделения со всех рецептов");
    step.marked = std::move(marked);
    history_.Record(std::move(step));
}

base::AppendStatus Cookbook::AddRecept(base::TRecept recept) {
    std::string title = ReceptTitle("добавление", recept);
    const base::AppendStatus status = store_.AppendRecept(std::move(recept), false);
    if (status == base::AppendStatus::Ok) {
        Step step(Step::Kind::Add, std::move(title));
        step.id = ReceptCount() - 1;
        history_.Record(std::move(step));
    }
    return status;
}

void Cookbook::ChangeRecept(int32_t id, const base::TRecept& recept) {
    if (!IsRecept(id)) {
        return;
    }
    Step step(Step::Kind::Change, ReceptTitle("изменение", recept));
    step.id = id;
    step.recept = store_.Recept(id);
    store_.ChangeRecept(id, recept);
    history_.Record(std::move(step));
}

void Cookbook::DeleteRecept(int32_t id) {
    if (!IsRecept(id)) {
        return;
    }
    Step step(Step::Kind::Delete, ReceptTitle("удаление", store_.Recept(id)));
    step.id = id;
    step.recept = store_.Recept(id);
    store_.DeleteRecept(id);
    history_.Record(std::move(step));
    Removed(id);
}

base::MergeFileResult Cookbook::MergeFile(const std::string& path, bool markAdded) {
    const int32_t from = ReceptCount();
    try {
        base::MergeFileResult r = base::MergeBaseFile(store_, path, markAdded);
        if (ReceptCount() > from) {
            Step step(Step::Kind::Merge, "добавление рецептов из другой базы");
            step.from = from;
            history_.Record(std::move(step));
        }
        return r;
    } catch (const std::bad_alloc&) {
        // The file's recipes are freed by now, so there is room to take back what the merge
        // appended before it ran out.
        if (ReceptCount() > from) {
            store_.TakeFrom(from);
        }
        base::MergeFileResult r;
        r.load = OutOfMemory();
        return r;
    }
}

void Cookbook::SwapBase(Step& step) {
    store_.SwapRecepts(step.recepts);
    std::swap(baseFileName_, step.baseFileName);
}

void Cookbook::NewBase() {
    Step step(Step::Kind::NewBase, "новая база");
    step.baseFileName = kNewBaseFile;
    SwapBase(step);
    history_.Record(std::move(step));
    SetSpisok({});
    currentRecept_ = 0;
}

base::LoadResult Cookbook::Open(const std::string& path) {
    try {
        Step step(Step::Kind::Open,
                  "открытие базы " + Quoted(std::filesystem::path(path).filename().string()));
        step.baseFileName = path;
        const base::LoadResult r = base::ReadBaseFile(path, Capacity(), step.recepts);
        if (r.status != base::LoadStatus::Ok) {
            // The store stays; a later Save writes it under the chosen name.
            baseFileName_ = std::move(step.baseFileName);
            return r;
        }
        // Recorded first and then swapped in: the swap cannot fail, so a history that runs
        // out of memory leaves the store and its name as they were.
        history_.Record(std::move(step));
        SwapBase(history_.NextUndo());
        KeepListValid();
        return r;
    } catch (const std::bad_alloc&) {
        // The file itself may be sound: keep the name, so that a Save cannot write the open
        // base over it.
        return OutOfMemory();
    }
}

base::LoadResult Cookbook::Load(const std::string& path) {
    try {
        std::string name = path;
        const base::LoadResult r = base::LoadBase(store_, path);
        baseFileName_ = std::move(name);
        history_.Clear();
        KeepListValid();
        return r;
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
}

base::SaveResult Cookbook::Save() {
    const base::SaveResult r = base::SaveBase(store_, baseFileName_);
    if (r.status == base::SaveStatus::Ok) {
        history_.MarkClean();
    }
    return r;
}

base::SaveResult Cookbook::SaveAs(const std::string& path) {
    baseFileName_ = path;
    return Save();
}

base::SaveResult Cookbook::SaveMarked(const std::string& path) const {
    std::vector<base::TRecept> marked;
    for (int32_t id : MarkedIds()) {
        marked.push_back(store_.Recept(id));
    }
    return base::SaveRecepts(marked, path);
}

std::string Cookbook::UndoTitle() const {
    const Step* s = history_.PeekUndo();
    return s != nullptr ? s->title : std::string();
}

std::string Cookbook::RedoTitle() const {
    const Step* s = history_.PeekRedo();
    return s != nullptr ? s->title : std::string();
}

void Cookbook::Apply(Step& step, bool redo) {
    switch (step.kind) {
    case Step::Kind::Add:
        if (redo) {
            const bool marked = step.recept.Selected != 0;
            store_.AppendRecept(std::move(step.recept), marked);
        } else {
            step.recept = std::move(store_.TakeFrom(step.id).front());
        }
        break;
    case Step::Kind::Change: {
        base::TRecept now = store_.Recept(step.id);
        store_.ChangeRecept(step.id, step.recept);
        step.recept = std::move(now);
        break;
    }
    case Step::Kind::Delete:
        if (redo) {
            step.recept = store_.Recept(step.id);
            store_.DeleteRecept(step.id);
            Removed(step.id);
        } else {
            store_.InsertRecept(step.id, std::move(step.recept));
            Inserted(step.id);
        }
        break;
    case Step::Kind::Merge:
        if (redo) {
            for (base::TRecept& r : step.recepts) {
                const bool marked = r.Selected != 0;
                store_.AppendRecept(std::move(r), marked);
            }
            step.recepts.clear();
        } else {
            step.recepts = store_.TakeFrom(step.from);
        }
        break;
    case Step::Kind::NewBase:
    case Step::Kind::Open:
        SwapBase(step);
        break;
    case Step::Kind::ClearMarks:
        if (redo) {
            store_.ClearMarks();
        } else {
            for (int32_t id : step.marked) {
                store_.SetSelected(id, true);
            }
        }
        break;
    }
}

bool Cookbook::Undo() {
    if (!history_.CanUndo()) {
        return false;
    }
    Apply(history_.NextUndo(), false);
    history_.Undone();
    KeepListValid();
    return true;
}

bool Cookbook::Redo() {
    if (!history_.CanRedo()) {
        return false;
    }
    Apply(history_.NextRedo(), true);
    history_.Redone();
    KeepListValid();
    return true;
}

} // namespace timyanka::cookbook
