/*
 * Builds the shared benchmark data lazily and caches it. Workbench makes a private temporary
 * folder with mkdtemp and maps each base size to one Corpus, created on the first Data call. Each
 * Corpus generates its recipes when constructed and fills every other member on first request, so
 * later calls return the same reference. Loaded, BaseFileSize and JsonPath go through BasePath, so
 * the base file is always written before anything reads it. A failure to make the folder or to
 * write or read a base ends the process with status 1.
 */
#include "bench/workbench.h"

#include "base/base_file.h"
#include "text/cp1251.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

namespace timyanka::bench {
namespace {

// Single-quotes a path for the shell, turning each embedded quote into '\'' (close, escaped quote,
// reopen); for example a'b becomes 'a'\''b'.
std::string Quoted(const std::string& path) {
    std::string out = "'";
    for (char c : path) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

} // namespace

std::string MissingWord() {
    return text::Cp1251Literal("трюфель");
}

std::vector<std::string> ThreeWords() {
    return {text::Cp1251Literal("курица"), text::Cp1251Literal("рис"),
            text::Cp1251Literal("чеснок")};
}

std::string NameWord() {
    return text::Cp1251Literal("пирог");
}

Corpus::Corpus(int32_t size, std::filesystem::path folder)
    : size_(size), folder_(std::move(folder)), recepts_(GenerateBase(size)) {}

const std::string& Corpus::BasePath() {
    if (basePath_.empty()) {
        const std::string path = (folder_ / ("base-" + std::to_string(size_) + ".tmk")).string();
        if (!WriteBaseFile(recepts_, path)) {
            std::cerr << "cannot write " << path << "\n";
            std::exit(1);
        }
        basePath_ = path;
    }
    return basePath_;
}

const std::vector<base::TRecept>& Corpus::Loaded() {
    // A read that yields no recipes leaves loaded_ empty, so the file would be read again on the
    // next call.
    if (loaded_.empty() &&
        base::ReadBaseFile(BasePath(), base::kDefaultReceptCapacity, loaded_).status !=
            base::LoadStatus::Ok) {
        std::cerr << "cannot read " << BasePath() << "\n";
        std::exit(1);
    }
    return loaded_;
}

// Asks the file system on every call, after BasePath has written the file if needed.
std::uintmax_t Corpus::BaseFileSize() {
    return std::filesystem::file_size(BasePath());
}

const std::string& Corpus::BaseBytes() {
    if (baseBytes_.empty()) {
        baseBytes_ = base::SerializeBase(recepts_);
    }
    return baseBytes_;
}

const std::string& Corpus::OtherPath() {
    if (otherPath_.empty()) {
        const std::string path = (folder_ / ("other-" + std::to_string(size_) + ".tmk")).string();
        if (!WriteBaseFile(GenerateMergeBase(recepts_, size_), path)) {
            std::cerr << "cannot write " << path << "\n";
            std::exit(1);
        }
        otherPath_ = path;
    }
    return otherPath_;
}

const std::string& Corpus::JsonPath() {
    // The optional separates "not tried yet" from "tried": after one attempt a failure stays an
    // empty string and the export is never retried.
    if (jsonPath_) {
        return *jsonPath_;
    }
    jsonPath_.emplace();
#ifdef TIMYANKA_BENCH_TMK
    const std::string path = (folder_ / ("base-" + std::to_string(size_) + ".json")).string();
    const std::string command =
        Quoted(TIMYANKA_BENCH_TMK) + " export " + Quoted(BasePath()) + " -o " + Quoted(path);
    const int status = std::system(command.c_str());
    // Only an exit status of 0 counts as success; anything else, including -1 from a failed
    // std::system, records the command in jsonProblem_.
    if (status == 0) {
        *jsonPath_ = path;
    } else {
        jsonProblem_ = "tmk export failed (" + command + ")";
    }
#else
    jsonProblem_ = "tmk is not built: configure with tools/tmk present";
#endif
    return *jsonPath_;
}

const std::vector<int32_t>& Corpus::CandidateIds(Candidates which) {
    // try_emplace adds an empty list only on the first request. With Picker at size 10000 the ids
    // are 0, 3, …, 9999, which is 3334 ids; Whole gives all 10000.
    auto [it, added] = candidates_.try_emplace(which);
    if (added) {
        const int32_t step = which == Candidates::Picker ? 3 : 1;
        for (int32_t id = 0; id < size_; id += step) {
            it->second.push_back(id);
        }
    }
    return it->second;
}

const std::string& Corpus::AllFieldsFloor(Candidates which) {
    auto [it, added] = allFloor_.try_emplace(which);
    if (added) {
        std::string& out = it->second;
        // Concatenates the name, joined ingredients and joined text of each candidate, taken from
        // recepts_ rather than loaded_, with no separator between recipes, then lower-cases the
        // whole buffer once.
        for (int32_t id : CandidateIds(which)) {
            const base::TRecept& r = recepts_[static_cast<std::size_t>(id)];
            out += r.Name;
            for (const base::LineBlock* lines : {&r.Ingridient, &r.Text}) {
                out += lines->Joined();
            }
        }
        text::AnsiLowerCaseInPlace(out);
    }
    return it->second;
}

const std::string& Corpus::NamesFloor(Candidates which) {
    auto [it, added] = namesFloor_.try_emplace(which);
    if (added) {
        for (int32_t id : CandidateIds(which)) {
            it->second += recepts_[static_cast<std::size_t>(id)].Name;
        }
        text::AnsiLowerCaseInPlace(it->second);
    }
    return it->second;
}

bool Corpus::MissingWordAbsent() {
    const std::string& all = AllFieldsFloor(Candidates::Whole);
    // The floor is lower-cased while the word is compared exactly as MissingWord returns it.
    const std::string word = MissingWord();
    return memmem(all.data(), all.size(), word.data(), word.size()) == nullptr;
}

Workbench::Workbench() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "timyanka-bench-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in place, so pattern then names the folder it created.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::cerr << "cannot make a folder under " << std::filesystem::temp_directory_path()
                  << "\n";
        std::exit(1);
    }
    folder_ = pattern;
}

Workbench::~Workbench() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(folder_, ec);
}

Corpus& Workbench::Data(int32_t size) {
    // Only the first request for a size builds its Corpus, and the unique_ptr gives every returned
    // reference a fixed address for the workbench's lifetime.
    auto [it, added] = corpora_.try_emplace(size);
    if (added) {
        it->second = std::make_unique<Corpus>(size, folder_);
    }
    return *it->second;
}

} // namespace timyanka::bench
