// The journal's bytes: its header and records written and read back, and where journals live.
#include "base/journal.h"

#include "base/path_parts.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace timyanka::base {

namespace {

constexpr std::string_view kMagic = "TMKJ";
constexpr uint32_t kVersion = 1;
// Magic, version and the header's length come before the header's own bytes; its check
// follows them. A record is its length, its check and its bytes.
constexpr std::size_t kHeaderLead = 12;
constexpr std::size_t kRecordLead = 12;
constexpr std::size_t kMaxNamePart = 80;

// --- encoding

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

void PutU64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

void PutString(std::string& out, std::string_view s) {
    PutU32(out, static_cast<uint32_t>(s.size()));
    out.append(s);
}

void PutState(std::string& out, const FileState& s) {
    out.push_back(s.exists ? '\1' : '\0');
    PutU64(out, s.size);
    PutU64(out, s.hash);
}

void PutLines(std::string& out, const LineBlock& lines) {
    PutU32(out, static_cast<uint32_t>(lines.size()));
    for (const std::string_view line : lines) {
        PutString(out, line);
    }
}

void PutRecept(std::string& out, const TRecept& r) {
    PutString(out, r.Name);
    PutU32(out, static_cast<uint32_t>(r.National));
    PutU32(out, static_cast<uint32_t>(r.Class));
    PutU32(out, static_cast<uint32_t>(r.PodClass));
    PutU32(out, static_cast<uint32_t>(r.Osoboe));
    PutLines(out, r.Ingridient);
    PutLines(out, r.Text);
}

// --- decoding: every read checks the bytes left first

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    bool Ok() const { return ok_; }
    bool AtEnd() const { return pos_ == bytes_.size(); }

    uint32_t U32() {
        const std::string_view b = Take(4);
        uint32_t v = 0;
        for (std::size_t i = b.size(); i-- > 0;) {
            v = (v << 8) | static_cast<unsigned char>(b[i]);
        }
        return v;
    }
    uint64_t U64() {
        const std::string_view b = Take(8);
        uint64_t v = 0;
        for (std::size_t i = b.size(); i-- > 0;) {
            v = (v << 8) | static_cast<unsigned char>(b[i]);
        }
        return v;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    uint8_t U8() {
        const std::string_view b = Take(1);
        return b.empty() ? 0 : static_cast<uint8_t>(b[0]);
    }
    std::string String() { return std::string(Take(U32())); }
    FileState State() {
        FileState s;
        s.exists = U8() != 0;
        s.size = U64();
        s.hash = U64();
        return s;
    }
    Lines LineList() {
        const uint32_t count = U32();
        // Each line takes four bytes at least: a count beyond that is damage, not a reason
        // to reserve memory.
        if (count > (bytes_.size() - pos_) / 4) {
            ok_ = false;
            return {};
        }
        Lines lines;
        lines.reserve(count);
        for (uint32_t i = 0; i < count && ok_; ++i) {
            lines.push_back(String());
        }
        return lines;
    }
    TRecept Recept() {
        TRecept r;
        r.Name = String();
        r.National = I32();
        r.Class = I32();
        r.PodClass = I32();
        r.Osoboe = I32();
        r.Ingridient = LineList();
        r.Text = LineList();
        return r;
    }

private:
    std::string_view Take(std::size_t n) {
        if (!ok_ || n > bytes_.size() - pos_) {
            ok_ = false;
            return {};
        }
        const std::string_view b = bytes_.substr(pos_, n);
        pos_ += n;
        return b;
    }

    std::string_view bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

bool AllZero(std::string_view bytes) {
    return bytes.find_first_not_of('\0') == std::string_view::npos;
}

uint32_t ReadU32At(std::string_view bytes, std::size_t at) {
    Reader r(bytes.substr(at, 4));
    return r.U32();
}

uint64_t ReadU64At(std::string_view bytes, std::size_t at) {
    Reader r(bytes.substr(at, 8));
    return r.U64();
}

// Whether a length that runs past the end of the file was damaged rather than cut off. An
// append the power cut off leaves a right length and bytes missing; a damaged one hides a
// shorter part of `tail` that has the check and after which another record begins (or, with
// `orEnd`, the file ends). Taking that for a torn end would drop every change after it.
bool LengthDamaged(std::string_view tail, uint64_t check, bool orEnd) {
    Hasher h;
    std::size_t hashed = 0;
    for (std::size_t n = 0; n + kRecordLead <= tail.size(); ++n) {
        if (ReadU32At(tail, n) > tail.size() - n - kRecordLead) {
            continue; // no record fits here
        }
        h.Update(tail.substr(hashed, n - hashed));
        hashed = n;
        if (h.Digest() == check) {
            return true;
        }
    }
    h.Update(tail.substr(hashed));
    return orEnd && h.Digest() == check;
}

bool ParseRecord(std::string_view payload, JournalRecord& out) {
    Reader r(payload);
    const uint8_t kind = r.U8();
    if (kind < static_cast<uint8_t>(JournalRecord::Kind::Add) ||
        kind > static_cast<uint8_t>(JournalRecord::Kind::Redo)) {
        return false;
    }
    out.kind = static_cast<JournalRecord::Kind>(kind);
    switch (out.kind) {
    case JournalRecord::Kind::Add:
        out.recept = r.Recept();
        break;
    case JournalRecord::Kind::Change:
        out.id = r.I32();
        out.recept = r.Recept();
        break;
    case JournalRecord::Kind::Delete:
        out.id = r.I32();
        break;
    case JournalRecord::Kind::Merge: {
        const uint32_t count = r.U32();
        // A recipe takes 28 bytes at least: its name's length, four codes and two line counts.
        if (count == 0 || count > payload.size() / 28) {
            return false;
        }
        out.merged.reserve(count);
        for (uint32_t i = 0; i < count && r.Ok(); ++i) {
            out.merged.push_back(r.Recept());
        }
        break;
    }
    case JournalRecord::Kind::Undo:
    case JournalRecord::Kind::Redo:
        break;
    }
    return r.Ok() && r.AtEnd();
}

} // namespace

std::string EncodeHeader(const JournalHeader& header) {
    std::string body;
    PutString(body, header.basePath);
    PutState(body, header.baseState);
    PutString(body, header.startName);
    PutState(body, header.startState);
    PutU64(body, static_cast<uint64_t>(header.created));
    PutU32(body, header.folded);
    std::string out(kMagic);
    PutU32(out, kVersion);
    PutU32(out, static_cast<uint32_t>(body.size()));
    PutU64(out, HashBytes(body));
    out += body;
    return out;
}

std::string EncodeRecord(const JournalRecord& record) {
    std::string payload;
    payload.push_back(static_cast<char>(record.kind));
    switch (record.kind) {
    case JournalRecord::Kind::Add:
        PutRecept(payload, record.recept);
        break;
    case JournalRecord::Kind::Change:
        PutU32(payload, static_cast<uint32_t>(record.id));
        PutRecept(payload, record.recept);
        break;
    case JournalRecord::Kind::Delete:
        PutU32(payload, static_cast<uint32_t>(record.id));
        break;
    case JournalRecord::Kind::Merge:
        PutU32(payload, static_cast<uint32_t>(record.merged.size()));
        for (const TRecept& r : record.merged) {
            PutRecept(payload, r);
        }
        break;
    case JournalRecord::Kind::Undo:
    case JournalRecord::Kind::Redo:
        break;
    }
    std::string out;
    PutU32(out, static_cast<uint32_t>(payload.size()));
    PutU64(out, HashBytes(payload));
    out += payload;
    return out;
}

JournalContents ParseJournal(std::string_view bytes) {
    JournalContents c;
    if (bytes.size() < kMagic.size()) {
        c.status = kMagic.starts_with(bytes) ? JournalStatus::Empty : JournalStatus::OtherFormat;
        return c;
    }
    if (!bytes.starts_with(kMagic)) {
        c.status = JournalStatus::OtherFormat;
        return c;
    }
    if (bytes.size() < kHeaderLead + 8) {
        c.status = JournalStatus::Empty;
        return c;
    }
    if (ReadU32At(bytes, 4) != kVersion) {
        c.status = JournalStatus::OtherFormat;
        return c;
    }
    const uint64_t bodySize = ReadU32At(bytes, 8);
    const uint64_t check = ReadU64At(bytes, kHeaderLead);
    const std::size_t bodyAt = kHeaderLead + 8;
    if (bodySize > bytes.size() - bodyAt) {
        // Cut off while the header was written, unless the header is whole and its length is
        // what went wrong.
        c.status = LengthDamaged(bytes.substr(bodyAt), check, true) ? JournalStatus::Damaged
                                                                    : JournalStatus::Empty;
        return c;
    }
    const std::string_view body = bytes.substr(bodyAt, static_cast<std::size_t>(bodySize));
    Reader h(body);
    c.header.basePath = h.String();
    c.header.baseState = h.State();
    c.header.startName = h.String();
    c.header.startState = h.State();
    c.header.created = static_cast<int64_t>(h.U64());
    c.header.folded = h.U32();
    if (HashBytes(body) != check || !h.Ok() || !h.AtEnd() ||
        c.header.startName.find('/') != std::string::npos || c.header.startName.empty() ||
        c.header.startName == "." || c.header.startName == "..") {
        c.status = JournalStatus::Damaged;
        return c;
    }
    std::size_t pos = bodyAt + body.size();
    c.wholeBytes = pos;
    while (pos < bytes.size()) {
        const std::string_view rest = bytes.substr(pos);
        if (rest.size() < kRecordLead) {
            c.torn = true;
            break;
        }
        const uint64_t size = ReadU32At(rest, 0);
        if (size > rest.size() - kRecordLead) {
            if (LengthDamaged(rest.substr(kRecordLead), ReadU64At(rest, 4), false)) {
                c.status = JournalStatus::Damaged;
                c.records.clear();
                return c;
            }
            c.torn = true; // the record's end never reached the disk
            break;
        }
        const std::string_view payload = rest.substr(kRecordLead, static_cast<std::size_t>(size));
        const bool last = kRecordLead + size == rest.size();
        JournalRecord record;
        if (HashBytes(payload) != ReadU64At(rest, 4) || !ParseRecord(payload, record)) {
            // A power cut can leave the last record, or the space after it, unwritten; damage
            // anywhere else is not something an append leaves behind.
            if (last || AllZero(rest)) {
                c.torn = true;
                break;
            }
            c.status = JournalStatus::Damaged;
            c.records.clear();
            return c;
        }
        c.records.push_back(std::move(record));
        pos += kRecordLead + static_cast<std::size_t>(size);
        c.wholeBytes = pos;
    }
    return c;
}

std::string JournalPathFor(const std::string& folder, const std::string& absoluteBasePath) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx",
                  static_cast<unsigned long long>(HashBytes(absoluteBasePath)));
    std::string name = NameOf(absoluteBasePath).substr(0, kMaxNamePart);
    for (char& ch : name) {
        if (static_cast<unsigned char>(ch) < 0x20) {
            ch = '_';
        }
    }
    return folder + "/" + hex + "-" + name + std::string(kJournalSuffix);
}

std::string DefaultJournalFolder() {
    if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && state[0] == '/') {
        return std::string(state) + "/timyanka";
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        const passwd* pw = ::getpwuid(::getuid());
        home = pw != nullptr ? pw->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] != '/') {
        return {};
    }
    return std::string(home) + "/.local/state/timyanka";
}

std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path abs = std::filesystem::absolute(path, ec);
    return ec ? path : abs.lexically_normal().string();
}

std::string StartPathOf(const std::string& journalPath, const JournalHeader& header) {
    return FolderOf(journalPath) + "/" + header.startName;
}

} // namespace timyanka::base
