#include "base/base_file.h"

#include "base/base_scan.h"
#include "base/file_io.h"
#include "text/cp1251.h"

#include <cstring>

namespace timyanka::base {
namespace {

// Appends the file image of recipes to `Out`: a std::string, or the window of a streamed
// save. One writer for both, so that a saved file and SerializeBase agree byte for byte.
template <typename Out> void PutInt32(Out& out, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    const char b[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                       static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
    out.append(b, 4);
}

template <typename Out> void PutString(Out& out, std::string_view s) {
    PutInt32(out, static_cast<int32_t>(s.size() + 1));
    out.append(s.data(), s.size());
    out.push_back('\0');
}

template <typename Out> void PutRecepts(Out& out, std::span<const TRecept> recepts) {
    PutInt32(out, static_cast<int32_t>(recepts.size()));
    for (const TRecept& r : recepts) {
        PutInt32(out, r.National);
        PutString(out, r.Name);
        for (const LineBlock* lines : {&r.Ingridient, &r.Text}) {
            PutInt32(out, static_cast<int32_t>(lines->size()));
            for (const std::string_view l : *lines) {
                PutString(out, l);
                out.Filled();
            }
        }
        PutInt32(out, r.Class);
        PutInt32(out, r.PodClass);
        PutInt32(out, r.Osoboe);
        out.Filled();
    }
}

std::size_t SerializedSize(std::span<const TRecept> recepts) {
    std::size_t size = 4;
    for (const TRecept& r : recepts) {
        size += kMinRecordSize - kMinStringSize + 4 + r.Name.size() + 1;
        for (const LineBlock* lines : {&r.Ingridient, &r.Text}) {
            size += 5 * lines->size() + lines->Joined().size();
        }
    }
    return size;
}

// A whole image in one string, reserved at its exact size.
class StringOut {
public:
    explicit StringOut(std::string& s) : s_(s) {}
    void append(const char* p, std::size_t n) { s_.append(p, n); }
    void push_back(char c) { s_.push_back(c); }
    void Filled() {}

private:
    std::string& s_;
};

// A window of about a megabyte handed to the sink whenever it fills: a save touches that much
// fresh memory, not a second copy of the base.
class WindowOut {
public:
    static constexpr std::size_t kWindow = std::size_t{1} << 20;

    explicit WindowOut(FileSink& sink) : sink_(sink) {
        // Filled() comes after every line, so the window outgrows kWindow by one line at most:
        // 260 bytes for strings that fit the format.
        window_.reserve(kWindow + 1024);
    }
    void append(const char* p, std::size_t n) { window_.append(p, n); }
    void push_back(char c) { window_.push_back(c); }
    void Filled() {
        if (window_.size() >= kWindow) {
            Flush();
        }
    }
    // Hands on what is left; false when any write failed.
    bool Finish() {
        Flush();
        return ok_;
    }

private:
    void Flush() {
        ok_ = ok_ && sink_.Write(window_);
        window_.clear();
    }

    FileSink& sink_;
    std::string window_;
    bool ok_ = true;
};

// The sink that makes recipes of what the scan reads. They are staged apart from the caller's
// list, which only a well-formed file replaces. A field's lines gather in one reused block and
// are copied into the recipe whole, so that each field is allocated once, at its size. The names
// are given their memory last, one after another, so that they lie together: the list, the sort and
// the search by name read every name, and then read them from a few pages, not one page per recipe.
class RecipeBuilder {
public:
    static constexpr bool kNeedsText = true;
    void Begin(int32_t count) {
        staged_.resize(static_cast<std::size_t>(count));
        nameEnds_.reserve(static_cast<std::size_t>(count));
    }
    void National(int32_t id, int32_t national) {
        TRecept& r = At(id);
        r.Id = id;
        r.National = national;
    }
    void Name(int32_t, std::string_view name) {
        names_.append(name);
        nameEnds_.push_back(names_.size());
    }
    void BeginLines(int32_t, LinesField, int32_t) { field_.clear(); }
    void Line(int32_t, LinesField, int32_t, std::string_view line) { field_.push_back(line); }
    void EndLines(int32_t id, LinesField field) { LinesOf(id, field) = field_; }
    void Codes(int32_t id, int32_t cls, int32_t podClass, int32_t osoboe) {
        TRecept& r = At(id);
        r.Class = cls;
        r.PodClass = podClass;
        r.Osoboe = osoboe;
    }
    // What a failed first read built goes before the file is read again whole.
    void Restart() {
        staged_ = {};
        names_ = {};
        nameEnds_ = {};
    }

    void HandOver(std::vector<TRecept>& out) {
        std::size_t begin = 0;
        for (std::size_t i = 0; i < staged_.size(); ++i) {
            staged_[i].Name.assign(names_, begin, nameEnds_[i] - begin);
            begin = nameEnds_[i];
        }
        names_ = {};
        nameEnds_ = {};
        out = std::move(staged_);
    }

private:
    TRecept& At(int32_t id) { return staged_[static_cast<std::size_t>(id)]; }
    LineBlock& LinesOf(int32_t id, LinesField field) {
        return field == LinesField::Ingridient ? At(id).Ingridient : At(id).Text;
    }

    std::vector<TRecept> staged_;
    std::string names_; // every name read, one after another
    std::vector<std::size_t> nameEnds_;
    LineBlock field_; // the lines of the field being read
};

} // namespace

ParseResult ParseBase(std::string_view bytes, int32_t capacity, std::vector<TRecept>& out) {
    out.clear();
    MemorySource source(bytes);
    RecipeBuilder builder;
    const ParseResult result = ScanBase(source, capacity, builder);
    if (result.status == ParseStatus::Ok) {
        builder.HandOver(out);
    }
    return result;
}

std::string DescribeFault(const ParseResult& r) {
    switch (r.fault) {
    case ParseFault::None:
        return {};
    case ParseFault::NegativeCount:
        return "отрицательное число рецептов (" + std::to_string(r.value) + ")";
    case ParseFault::TooManyRecepts:
        return "рецептов больше, чем может вместить программа (" + std::to_string(r.value) + ")";
    case ParseFault::BadStringLength:
        return "недопустимая длина строки (" + std::to_string(r.value) + ")";
    case ParseFault::MissingZeroByte:
        return "строка без завершающего нулевого байта";
    case ParseFault::NegativeLineCount:
        return "отрицательное число строк (" + std::to_string(r.value) + ")";
    case ParseFault::Truncated:
        return "файл обрывается посреди рецепта";
    case ParseFault::TrailingBytes:
        return "лишние байты после последнего рецепта (" + std::to_string(r.value) + ")";
    }
    return {};
}

LoadResult ReadBaseFile(const std::string& path, int32_t capacity, std::vector<TRecept>& out) {
    out.clear();
    RecipeBuilder builder;
    // A window at a time, so that the file's bytes never lie in memory whole beside the
    // recipes made of them: for a large base that buffer would be as large as the file and
    // every page of it freshly touched.
    LoadResult result;
    FileState read;
    result = ScanBaseFile(path, capacity, builder, FileHold::Window, &read);
    if (result.status == LoadStatus::Ok) {
        builder.HandOver(out);
        result.file = read;
    }
    return result;
}

LoadResult LoadBaseBytes(ReceptStore& store, std::string_view bytes) {
    std::vector<TRecept> staged;
    const LoadResult result = LoadResultOf(ParseBase(bytes, store.Capacity(), staged));
    if (result.status == LoadStatus::Ok) {
        store.ReplaceAll(std::move(staged));
    }
    return result;
}

LoadResult LoadBase(ReceptStore& store, const std::string& path) {
    std::vector<TRecept> staged;
    const LoadResult result = ReadBaseFile(path, store.Capacity(), staged);
    if (result.status == LoadStatus::Ok) {
        store.ReplaceAll(std::move(staged));
    }
    return result;
}

std::string LoadMessage(LoadStatus status, int32_t capacity) {
    switch (status) {
    case LoadStatus::Ok:
        return {};
    case LoadStatus::CannotOpen:
        return "Файл не удается открыть! :(";
    case LoadStatus::Malformed:
        return "Файл поврежден или не является базой рецептов! :(";
    case LoadStatus::TooManyRecepts:
        return "В файле больше рецептов, чем может вместить программа (" +
               std::to_string(capacity) + ")! :(";
    case LoadStatus::OutOfMemory:
        return "Недостаточно памяти, чтобы открыть файл! :(";
    }
    return {};
}

TooLongString FindTooLongString(std::span<const TRecept> recepts) {
    TooLongString t;
    for (const TRecept& r : recepts) {
        if (r.Name.size() > kMaxStoredString) {
            return {r.Id, RecordField::Name, 0, r.Name.size()};
        }
        for (auto [field, lines] : {std::pair{RecordField::Ingridient, &r.Ingridient},
                                    std::pair{RecordField::Text, &r.Text}}) {
            for (std::size_t i = 0; i < lines->size(); ++i) {
                if ((*lines)[i].size() > kMaxStoredString) {
                    return {r.Id, field, static_cast<int32_t>(i), (*lines)[i].size()};
                }
            }
        }
    }
    return t;
}

std::string SerializeBase(std::span<const TRecept> recepts) {
    std::string image;
    image.reserve(SerializedSize(recepts));
    StringOut out(image);
    PutRecepts(out, recepts);
    return image;
}

bool WriteBase(std::span<const TRecept> recepts, FileSink& sink) {
    WindowOut out(sink);
    PutRecepts(out, recepts);
    return out.Finish();
}

namespace {

// Hands the bytes on and hashes them as they pass.
class HashingSink final : public FileSink {
public:
    HashingSink(FileSink& to, Hasher& hasher, uint64_t& size)
        : to_(to), hasher_(hasher), size_(size) {}
    bool Write(std::string_view bytes) override {
        hasher_.Update(bytes);
        size_ += bytes.size();
        return to_.Write(bytes);
    }

private:
    FileSink& to_;
    Hasher& hasher_;
    uint64_t& size_;
};

} // namespace

SaveResult SaveRecepts(std::span<const TRecept> recepts, const std::string& path) {
    SaveResult result;
    if (recepts.empty()) {
        result.status = SaveStatus::NothingToSave;
        return result;
    }
    result.tooLong = FindTooLongString(recepts);
    if (result.tooLong.id >= 0) {
        result.status = SaveStatus::StringTooLong;
        for (const TRecept& r : recepts) {
            if (r.Id == result.tooLong.id) {
                result.name = r.Name;
                break;
            }
        }
        return result;
    }
    // What is written is hashed on its way to the file: the journal of unsaved changes starts
    // from the saved file and would otherwise read it back whole for that.
    Hasher hasher;
    uint64_t size = 0;
    const auto produce = [recepts, &hasher, &size](FileSink& sink) {
        hasher = Hasher();
        size = 0;
        HashingSink hashing(sink, hasher, size);
        return WriteBase(recepts, hashing);
    };
    const WriteResult written = WriteFileSafelyStreamedWithCause(path, produce, Backup::KeepOld);
    if (written.status == WriteStatus::Ok) {
        result.file = FileState{true, size, hasher.Digest()};
    }
    result.error = written.error;
    switch (written.status) {
    case WriteStatus::Ok:
        result.status = SaveStatus::Ok;
        break;
    case WriteStatus::CannotCreate:
        result.status = SaveStatus::CannotCreate;
        break;
    case WriteStatus::CannotWrite:
        result.status = SaveStatus::CannotWrite;
        break;
    }
    return result;
}

std::string SaveMessage(const SaveResult& result, const std::string& path) {
    switch (result.status) {
    case SaveStatus::Ok:
        return "База рецептов сохранена:  " + path;
    case SaveStatus::NothingToSave:
        return {};
    case SaveStatus::CannotCreate:
    case SaveStatus::CannotWrite: {
        std::string message = result.status == SaveStatus::CannotCreate
                                  ? "Файл не удается создать... :("
                                  : "Файл не удается записать... :(";
        const std::string_view reason = WriteFailureReason(result.error);
        if (!reason.empty()) {
            message += "\nПричина: ";
            message += reason;
            message += '.';
        }
        return message;
    }
    case SaveStatus::StringTooLong: {
        std::string where;
        switch (result.tooLong.field) {
        case RecordField::Name:
            where = "название";
            break;
        case RecordField::Ingridient:
            where = "строка ингредиентов " + std::to_string(result.tooLong.line + 1);
            break;
        case RecordField::Text:
            where = "строка текста " + std::to_string(result.tooLong.line + 1);
            break;
        }
        return "Базу не удается сохранить: в рецепте «" + text::Cp1251ToUtf8(result.name) + "» " +
               where + " длиннее 255 знаков! :(";
    }
    }
    return {};
}

} // namespace timyanka::base
