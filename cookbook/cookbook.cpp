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
    SetSpisok(base::Search(store_.Recepts(), spisok_, query));
}

void Cookbook::SearchBase(const base::SearchQuery& query) {
    std::vector<int32_t> candidates(static_cast<std::size_t>(ReceptCount()));
    std::iota(candidates.begin(), candidates.end(), 0);
    SetSpisok(base::Search(store_.Recepts(), candidates, query));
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
    if (ReceptCount() >= Capacity()) {
        return base::AppendStatus::Full;
    }
    PrepareJournal(store_.Recepts());
    std::string title = ReceptTitle("добавление", recept);
    const base::AppendStatus status = store_.AppendRecept(std::move(recept), false);
    if (status == base::AppendStatus::Ok) {
        Step step(Step::Kind::Add, std::move(title));
        step.id = ReceptCount() - 1;
        history_.Record(std::move(step));
        JournalChange([&] {
            base::JournalRecord record;
            record.kind = base::JournalRecord::Kind::Add;
            record.recept = store_.Recept(ReceptCount() - 1);
            return record;
        });
    }
    return status;
}

void Cookbook::ChangeRecept(int32_t id, const base::TRecept& recept) {
    if (!IsRecept(id)) {
        return;
    }
    PrepareJournal(store_.Recepts());
    Step step(Step::Kind::Change, ReceptTitle("изменение", recept));
    step.id = id;
    step.recept = store_.Recept(id);
    store_.ChangeRecept(id, recept);
    history_.Record(std::move(step));
    JournalChange([&] {
        base::JournalRecord record;
        record.kind = base::JournalRecord::Kind::Change;
        record.id = id;
        record.recept = recept;
        return record;
    });
}

void Cookbook::DeleteRecept(int32_t id) {
    if (!IsRecept(id)) {
        return;
    }
    PrepareJournal(store_.Recepts());
    Step step(Step::Kind::Delete, ReceptTitle("удаление", store_.Recept(id)));
    step.id = id;
    step.recept = store_.Recept(id);
    store_.DeleteRecept(id);
    history_.Record(std::move(step));
    Removed(id);
    JournalChange([&] {
        base::JournalRecord record;
        record.kind = base::JournalRecord::Kind::Delete;
        record.id = id;
        return record;
    });
}

base::MergeFileResult Cookbook::MergeFile(const std::string& path, bool markAdded) {
    const int32_t from = ReceptCount();
    try {
        base::MergeFileResult r = base::MergeBaseFile(store_, path, markAdded);
        if (ReceptCount() > from) {
            // The journal starts from the base as it was before the merge, and the merge is one
            // record with every recipe it appended.
            PrepareJournal(std::span(store_.Recepts()).first(static_cast<std::size_t>(from)));
            Step step(Step::Kind::Merge, "добавление рецептов из другой базы");
            step.from = from;
            history_.Record(std::move(step));
            JournalChange([&] {
                base::JournalRecord record;
                record.kind = base::JournalRecord::Kind::Merge;
                record.merged.assign(store_.Recepts().begin() + from, store_.Recepts().end());
                return record;
            });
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
    std::swap(journal_, step.journal);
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
        step.journal.origin = base::StampOfFile(path);
        const base::LoadResult r = base::ReadBaseFile(path, Capacity(), step.recepts);
        if (r.status != base::LoadStatus::Ok) {
            // The store stays; a later Save writes it under the chosen name. The journal kept
            // so far belongs to the old name and stays for it; the store is no file's contents.
            baseFileName_ = std::move(step.baseFileName);
            journal_ = BaseJournal();
            return r;
        }
        if (base::StampOfFile(path) != step.journal.origin) {
            step.journal.origin.reset(); // replaced while it was read
        }
        step.journal.originState = r.file;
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
        const std::optional<base::FileStamp> stamp = base::StampOfFile(path);
        const base::LoadResult r = base::LoadBase(store_, path);
        baseFileName_ = std::move(name);
        history_.Clear();
        KeepListValid();
        journal_ = BaseJournal();
        if (r.status == base::LoadStatus::Ok && base::StampOfFile(path) == stamp) {
            journal_.origin = stamp;
            journal_.originState = r.file;
        }
        return r;
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
}

base::SaveResult Cookbook::Save() {
    const base::SaveResult r = base::SaveBase(store_, baseFileName_);
    if (r.status == base::SaveStatus::Ok) {
        history_.MarkClean();
        // The file holds every change now: its journal goes, and the next change starts one
        // from the file just written.
        DropJournal();
        StartFromFile(baseFileName_, r.file);
    }
    return r;
}

base::SaveResult Cookbook::SaveAs(const std::string& path) {
    if (base::AbsolutePath(path) != base::AbsolutePath(baseFileName_)) {
        // The journal kept so far is that of the other file, which lacks the changes still.
        journal_ = BaseJournal();
    }
    baseFileName_ = path;
    return Save();
}

void Cookbook::StartFromFile(const std::string& path, const base::FileState& written) {
    journal_ = BaseJournal();
    journal_.origin = base::StampOfFile(path);
    journal_.originState = written;
}

void Cookbook::PrepareJournal(std::span<const base::TRecept> before) {
    if (!Journaling() || journal_.busy || journal_.Writing()) {
        return;
    }
    try {
        StartJournal(before);
    } catch (const std::bad_alloc&) {
        journal_.writer.reset();
    }
    if (!journal_.Writing()) {
        JournalFailed();
    }
}

void Cookbook::StartJournal(std::span<const base::TRecept> before) {
    // A journal that stopped taking records (its file stays, set aside by the next one) had
    // the changes before; the new one starts from the store with them folded in.
    const uint32_t folded = journal_.writer != nullptr ? 1 : 0;
    journal_.writer.reset();
    const base::JournalWriter::OpenStatus status = base::JournalWriter::Open(
        journalFolder_, base::AbsolutePath(baseFileName_), journal_.writer);
    if (status != base::JournalWriter::OpenStatus::Ok) {
        // Another copy of the program works on this base: it keeps the journal, this one
        // keeps none and says nothing.
        journal_.busy = status == base::JournalWriter::OpenStatus::Busy;
        journal_.writer.reset();
        return;
    }
    ApplyHook();
    const bool started = (journal_.origin &&
                          journal_.writer->StartFromFile(*journal_.origin, journal_.originState)) ||
                         journal_.writer->StartFromRecepts(before, folded);
    if (!started) {
        DropJournal();
        return;
    }
    journal_.firstSerial = history_.NextSerial();
}

void Cookbook::JournalFailed() {
    // The store now holds a change no journal has: a journal started later must start from
    // the store, not from the file.
    journal_.origin.reset();
}

void Cookbook::RestartJournal() {
    if (!Journaling() || journal_.busy) {
        return;
    }
    bool started = false;
    try {
        if (journal_.Writing()) {
            const uint32_t folded = static_cast<uint32_t>(journal_.writer->Records()) +
                                    journal_.writer->Header().folded + 1;
            // On failure the old journal stays on disk, taking no more records.
            started = journal_.writer->RestartFrom(store_.Recepts(), folded);
        } else {
            journal_.writer.reset();
            const base::JournalWriter::OpenStatus status = base::JournalWriter::Open(
                journalFolder_, base::AbsolutePath(baseFileName_), journal_.writer);
            journal_.busy = status == base::JournalWriter::OpenStatus::Busy;
            started = status == base::JournalWriter::OpenStatus::Ok &&
                      journal_.writer->StartFromRecepts(store_.Recepts(), 1);
            if (!started) {
                DropJournal();
            }
        }
    } catch (const std::bad_alloc&) {
        started = false;
    }
    if (!started) {
        JournalFailed();
        return;
    }
    ApplyHook();
    journal_.firstSerial = history_.NextSerial();
}

void Cookbook::DropJournal() {
    if (journal_.writer != nullptr) {
        journal_.writer->Remove();
        journal_.writer.reset();
    }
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
    UndoOrRedo(false);
    return true;
}

bool Cookbook::Redo() {
    if (!history_.CanRedo()) {
        return false;
    }
    UndoOrRedo(true);
    return true;
}

void Cookbook::UndoOrRedo(bool redo) {
    Step& step = redo ? history_.NextRedo() : history_.NextUndo();
    // New base and Open bring their base's own journal along; marks are never saved.
    const bool journaled = step.ChangesFile() && !step.WholeBase();
    // A step made while this journal was kept replays as the step itself; an older one (made
    // before the last save) is not in the journal, so the journal starts again from the base
    // as the step leaves it.
    const bool replayable = journal_.Writing() && step.serial >= journal_.firstSerial;
    Apply(step, redo);
    if (redo) {
        history_.Redone();
    } else {
        history_.Undone();
    }
    KeepListValid();
    if (!journaled) {
        return;
    }
    if (!history_.Modified() && journal_.origin) {
        DropJournal(); // the base is the saved file again
        return;
    }
    if (replayable) {
        JournalChange([&] {
            base::JournalRecord record;
            record.kind = redo ? base::JournalRecord::Kind::Redo : base::JournalRecord::Kind::Undo;
            return record;
        });
    } else {
        RestartJournal();
    }
}

} // namespace timyanka::cookbook
