// Reading a base file without building its recipes: check and the file search must judge
// every file as the load does, fault for fault, and the file search must find what the
// store's search finds once the file is loaded. The bases are large enough for the files'
// windows to be refilled several times.
#include "base/base_file.h"
#include "base/base_scan.h"
#include "base/search.h"
#include "bench/base_generator.h"
#include "test_util.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

using namespace timyanka::base;
using timyanka::testing::TempDir;
using timyanka::testing::W;
using timyanka::testing::WriteBytes;

namespace {

// Four bytes of v, least significant first, as the format stores integers.
std::string Int(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    return std::string{static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
                       static_cast<char>(u >> 24)};
}

// Reads four bytes at `at` as a little-endian integer; `at` + 4 must not pass the end. Each byte
// goes through unsigned char so that bytes of 0x80 and up are not sign-extended. The bytes 01 01
// 00 00 give 257.
int32_t IntAt(const std::string& bytes, std::size_t at) {
    uint32_t u = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        u |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return static_cast<int32_t>(u);
}

// Where the length and count fields of a well-formed image lie, in file order.
struct Fields {
    std::vector<std::size_t> lengths;    // of names and lines
    std::vector<std::size_t> lineCounts; // of ingredient and text lists
};

// Walks a well-formed image record by record: 4 bytes of National, the name, two line lists (a
// count, then that many strings), and 12 bytes of codes. It records where each string length and
// each line count lies. A string moves the position by 4 + L, so Str("a") moves it by 6.
Fields FieldsOf(const std::string& image) {
    Fields f;
    std::size_t at = 4;
    const int32_t count = IntAt(image, 0);
    const auto string = [&] {
        f.lengths.push_back(at);
        at += 4 + static_cast<std::size_t>(IntAt(image, at));
    };
    for (int32_t i = 0; i < count; ++i) {
        at += 4; // National
        string();
        for (int list = 0; list < 2; ++list) {
            f.lineCounts.push_back(at);
            const int32_t lines = IntAt(image, at);
            at += 4;
            for (int32_t l = 0; l < lines; ++l) {
                string();
            }
        }
        // Skips the three 4-byte codes that end a record.
        at += 12;
    }
    return f;
}

// The field of `offsets` that lies nearest `target`.
std::size_t Nearest(const std::vector<std::size_t>& offsets, std::size_t target) {
    // Takes the offset with the smallest distance, comparing both ways so the unsigned subtraction
    // never wraps. On a tie the earlier offset stays, because the comparison is strict. The offset
    // list must not be empty, because front() is read.
    std::size_t best = offsets.front();
    for (const std::size_t o : offsets) {
        if ((o > target ? o - target : target - o) <
            (best > target ? best - target : target - best)) {
            best = o;
        }
    }
    return best;
}

struct Damaged {
    std::string what;
    std::string bytes;
};

// Damage of every kind the format knows, at the start, around the window boundaries of the
// file readers (every megabyte) and at the end of a large image.
std::vector<Damaged> DamagedImages(const std::string& image) {
    // The spots are offset 4, the middle, 16 bytes before the end, and each whole megabyte inside
    // the image. A 3.5 MB image adds 1, 2 and 3 MB.
    const std::size_t mb = std::size_t{1} << 20;
    const Fields fields = FieldsOf(image);
    std::vector<std::size_t> spots = {4, image.size() / 2, image.size() - 16};
    for (std::size_t at = mb; at < image.size(); at += mb) {
        spots.push_back(at);
    }
    std::vector<Damaged> out;
    // Copies the image and overwrites with.size() bytes at `at`, so the size stays the same. The
    // label carries the offset.
    const auto put = [&](std::string what, std::size_t at, const std::string& with) {
        std::string bytes = image;
        bytes.replace(at, with.size(), with);
        out.push_back({what + " at " + std::to_string(at), bytes});
    };
    for (const std::size_t spot : spots) {
        const std::size_t length = Nearest(fields.lengths, spot);
        put("length 0", length, Int(0));
        put("length -1", length, Int(-1));
        put("length 257", length, Int(257));
        put("length 256", length, Int(256));
        put("length 2^31-1", length, Int(0x7FFFFFFF));
        // The offset of the zero that ends the string whose length lies at `length`: 4 + L − 1
        // further on. For Str("a") at 100, L is 2 and the zero is at 105.
        const std::size_t zero = length + 4 + static_cast<std::size_t>(IntAt(image, length)) - 1;
        put("no zero byte", zero, "x");
        const std::size_t lines = Nearest(fields.lineCounts, spot);
        put("line count -2", lines, Int(-2));
        put("line count beyond the file", lines, Int(0x7FFFFFFF));
        // One line more than the list holds makes the parser read the next fields as a string,
        // shifting everything after it.
        put("one more line", lines, Int(IntAt(image, lines) + 1));
        // Cuts the image one byte before the spot, at it, and one and three bytes after it.
        for (const std::size_t cut : {spot - 1, spot, spot + 1, spot + 3}) {
            out.push_back({"cut at " + std::to_string(cut), image.substr(0, cut)});
        }
    }
    const int32_t count = IntAt(image, 0);
    // Counts that are negative, zero, one, one off either way from the true count, and 100001.
    for (const int32_t c : {-1, 0, 1, count - 1, count + 1, 100001}) {
        put("count " + std::to_string(c), 0, Int(c));
    }
    out.push_back({"a stray byte after the last recipe", image + 'x'});
    // The first 200 bytes of the first record after the last one: a record that starts and breaks
    // off.
    out.push_back({"the first record again after the last", image + image.substr(4, 200)});
    // Prefixes shorter than a count, exactly a count, and just past it.
    for (const std::size_t size : {0, 1, 3, 4, 5, 8, 29}) {
        out.push_back({"the first " + std::to_string(size) + " bytes", image.substr(0, size)});
    }
    out.push_back({"the whole file", image});
    return out;
}

// Everything a scan hands its sink, written down.
struct Transcript {
    static constexpr bool kNeedsText = true;
    std::string text;

    // Each number is followed by a space so that neighbours do not run together: Put({3, 12})
    // appends "3 12 ".
    void Put(std::initializer_list<int64_t> numbers) {
        for (const int64_t n : numbers) {
            text += std::to_string(n) + ' ';
        }
    }
    void Begin(int32_t count) { Put({count}); }
    void National(int32_t id, int32_t national) { Put({id, national}); }
    void Name(int32_t id, std::string_view name) {
        Put({id});
        // Strings end with '|' so that a string's end stays visible before the numbers that follow
        // it.
        text.append(name) += '|';
    }
    void BeginLines(int32_t id, LinesField field, int32_t count) {
        Put({id, static_cast<int>(field), count});
    }
    void Line(int32_t id, LinesField field, int32_t index, std::string_view line) {
        Put({id, static_cast<int>(field), index});
        text.append(line) += '|';
    }
    void EndLines(int32_t id, LinesField field) { Put({id, static_cast<int>(field)}); }
    void Codes(int32_t id, int32_t cls, int32_t podClass, int32_t osoboe) {
        Put({id, cls, podClass, osoboe});
    }
    void Restart() { text.clear(); }
};

// The three FileHold modes every file-reader check below goes through.
constexpr FileHold kHolds[] = {FileHold::Window, FileHold::StreamedWindow, FileHold::Whole};

// Compares all five fields, so the place of a fault must match as well as its kind.
void ExpectSameParse(const ParseResult& got, const ParseResult& want) {
    EXPECT_EQ(got.status, want.status);
    EXPECT_EQ(got.fault, want.fault);
    EXPECT_EQ(got.offset, want.offset);
    EXPECT_EQ(got.record, want.record);
    EXPECT_EQ(got.value, want.value);
}

void ExpectSameLoad(const LoadResult& got, const LoadResult& want) {
    EXPECT_EQ(got.status, want.status);
    ExpectSameParse(got.parse, want.parse);
}

// Recipes the generator never makes: letter case, ё and Ё, bytes of 0x80-0xBF, words that
// run across the lines of a field, empty names, lists and lines, a name cut by a zero byte,
// and capitals on either side of the sixteen-byte blocks the lower-casing works in.
std::vector<TRecept> Crafted() {
    const auto lines = [](std::initializer_list<const char*> utf8) {
        Lines out;
        for (const char* l : utf8) {
            out.push_back(W(l));
        }
        return out;
    };
    // Nine hand-made recipes. Fields not set keep their defaults.
    std::vector<TRecept> v(9);
    v[0].Name = W("БОРЩ Украинский");
    v[0].Ingridient = lines({"Свёкла", "КАПУСТА", "со", "ль"});
    v[0].Text = lines({"Варить ЧАС.", "ПОДАВАТЬ СО СМЕТАНОЙ И ЗЕЛЕНЬЮ, ПОСЫПАВ УКРОПОМ"});
    v[1].Name = W("ЁЖИКИ мясные");
    v[1].Ingridient = lines({"", "", "фарш", ""});
    v[2].Name = "";
    v[2].Text = lines({"", "ab", ""});
    v[3].Name = W("«Ёлка» — салат №1");
    v[3].Text = lines({"ЁЁЁЁЁЁЁЁЁЁЁЁЁЁЁЁЁ", "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"});
    // The part after the embedded zero must not be found by a name search, as the "мусор" query
    // checks.
    v[4].Name = std::string("Суп") + '\0' + W("мусор");
    v[4].Ingridient = lines({"Tea-LATTE", "MILK AND HONEY, A SPOON OF SUGAR"});
    v[5].Name = W("Трюфели шоколадные, ПРОСТО ТАК");
    v[6].Name = W("Салат");
    v[6].Ingridient = lines({"АБВГДЕЖЗИЙКЛМНОП", "РСТУФХЦЧШЩЪЫЬЭЮЯ"});
    v[7].Name = W("Пирог с рисом");
    v[7].Ingridient = lines({"курица", "рис", "чеснок"});
    v[8].Name = W("пирог С РИСОМ И ЯЙЦОМ");
    v[8].Text = lines({"КУРИЦА", "РИС", "ЧЕСНОК"});
    return v;
}

std::vector<TRecept> SearchedBase() {
    // The crafted recipes come first, so their ids are 0 to 8, ahead of 2000 generated ones.
    std::vector<TRecept> recepts = Crafted();
    for (TRecept& r : timyanka::bench::GenerateBase(2000)) {
        recepts.push_back(std::move(r));
    }
    return recepts;
}

struct Query {
    std::vector<const char*> words; // UTF-8
    SearchFields fields;
    bool findsSome; // so that no case passes by finding nothing on both sides
};

} // namespace

// ParseBase on the damaged bytes is the reference. The byte and file checks, the byte and file
// searches, and ScanBase over each FileHold must all return the same result. Whenever the
// reference fails, no ids may be found.
TEST(BaseScan, CheckAndFileSearchJudgeEveryDamageAsTheLoadDoes) {
    const std::string image = SerializeBase(timyanka::bench::GenerateBase(1500));
    ASSERT_GT(image.size(), std::size_t{3} << 20);
    const SearchQuery query(std::vector<std::string>{W("суп")}, SearchFields{true, true, true});
    TempDir dir;
    const std::string path = dir.file("base.tmk");
    // 1000 is fewer than the image's 1500 recipes, so each kind of damage is also met under a
    // capacity the whole file exceeds.
    for (const int32_t capacity : {kDefaultReceptCapacity, 1000}) {
        for (const Damaged& d : DamagedImages(image)) {
            SCOPED_TRACE(d.what + ", capacity " + std::to_string(capacity));
            std::vector<TRecept> parsed;
            const ParseResult want = ParseBase(d.bytes, capacity, parsed);
            ExpectSameParse(CheckBaseBytes(d.bytes, capacity), want);
            FoundRecepts found;
            ExpectSameParse(SearchBaseBytes(d.bytes, capacity, query, found), want);
            if (want.status != ParseStatus::Ok) {
                EXPECT_TRUE(found.ids.empty());
            }

            WriteBytes(path, d.bytes);
            std::vector<TRecept> read;
            const LoadResult load = ReadBaseFile(path, capacity, read);
            ExpectSameParse(load.parse, want);
            ExpectSameLoad(CheckBaseFile(path, capacity), load);
            ExpectSameLoad(SearchBaseFile(path, capacity, query, found), load);
            if (want.status != ParseStatus::Ok) {
                EXPECT_TRUE(found.ids.empty());
            }

            // The files' own readers, without the whole read that follows any fault.
            for (const FileHold hold : kHolds) {
                FileSource source(path, hold);
                // Only an empty file cannot be scanned; every other image, however damaged, can.
                ASSERT_EQ(source.Scannable(), !d.bytes.empty());
                if (source.Scannable()) {
                    CheckOnlySink sink;
                    ExpectSameParse(ScanBase(source, capacity, sink), want);
                    // Damage in the bytes must not show up as a failure of the source that reads
                    // them.
                    EXPECT_FALSE(source.Failed());
                }
            }
        }
    }
}

TEST(BaseScan, EveryFileReaderHandsOnTheBytesOfTheFile) {
    const std::string image = SerializeBase(timyanka::bench::GenerateBase(1500));
    TempDir dir;
    const std::string path = dir.file("base.tmk");
    WriteBytes(path, image);
    // A scan over the image in memory gives the reference transcript. Each file reader must make
    // the same calls with the same strings and stop at the file's size.
    MemorySource memory(image);
    Transcript want;
    ASSERT_EQ(ScanBase(memory, kDefaultReceptCapacity, want).status, ParseStatus::Ok);
    for (const FileHold hold : kHolds) {
        SCOPED_TRACE(static_cast<int>(hold));
        FileSource source(path, hold);
        Transcript got;
        EXPECT_EQ(ScanBase(source, kDefaultReceptCapacity, got).status, ParseStatus::Ok);
        EXPECT_FALSE(source.Failed());
        EXPECT_TRUE(source.EndsAtSize());
        EXPECT_TRUE(got.text == want.text);
    }
    // A file that grew since it was opened is not taken as it was.
    FileSource grown(path, FileHold::StreamedWindow);
    // The file is rewritten one byte longer after the source was opened.
    WriteBytes(path, image + 'x');
    Transcript got;
    // The scan still returns Ok, and only EndsAtSize reports the change.
    EXPECT_EQ(ScanBase(grown, kDefaultReceptCapacity, got).status, ParseStatus::Ok);
    EXPECT_FALSE(grown.EndsAtSize());
}

TEST(BaseScan, AFileThatCannotBeReadIsNotOpened) {
    TempDir dir;
    const SearchQuery query(std::vector<std::string>{W("суп")}, SearchFields{});
    FoundRecepts found;
    // A missing file and a directory must both give CannotOpen.
    for (const std::string& path : {dir.file("missing.tmk"), dir.path().string()}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(CheckBaseFile(path, kDefaultReceptCapacity).status, LoadStatus::CannotOpen);
        EXPECT_EQ(SearchBaseFile(path, kDefaultReceptCapacity, query, found).status,
                  LoadStatus::CannotOpen);
    }
}

TEST(BaseScan, FileSearchFindsWhatTheStoreSearchFinds) {
    constexpr SearchFields kName{true, false, false};
    constexpr SearchFields kIngr{false, true, false};
    constexpr SearchFields kText{false, false, true};
    constexpr SearchFields kNameIngr{true, true, false};
    constexpr SearchFields kIngrText{false, true, true};
    constexpr SearchFields kAll{true, true, true};
    // Words are UTF-8 literals and go through W before searching.
    const std::vector<Query> queries = {
        {{"трюфель"}, kAll, false}, // in no recipe
        {{"трюфел"}, kName, true},
        {{"БОРЩ"}, kName, true},
        {{"борщ", "УКРАИН"}, kName, true},
        {{"украинский", "свёкла"}, kNameIngr, false}, // the words are in two fields
        {{"СВЁКЛА"}, kIngr, true},
        {{"свекла"}, kIngr, false},   // е is not ё
        {{"соль"}, kIngr, true},      // "со" and "ль" joined, and the generator's
        {{"лакапус"}, kIngr, true},   // across "Свёкла" and "КАПУСТА"
        {{"ла капус"}, kIngr, false}, // nothing between the lines
        {{"тасо"}, kIngr, true},      // across "КАПУСТА" and "со"
        {{"ёжики"}, kName, true},
        {{"ЁЁЁЁЁЁЁЁЁЁЁЁЁЁЁЁЁАБВ"}, kText, true},
        {{"эюя"}, kIngr, true},
        {{"пабвг"}, kIngr, false},
        {{"«ёлка»", "№1"}, kName, true},
        {{"мусор"}, kName, false}, // after the zero byte that ends the name
        {{"latte", "honey"}, kIngr, true},
        {{"ab"}, kText, true},
        {{"a"}, kAll, true},
        {{" "}, kName, true},
        {{"курица", "рис", "чеснок"}, kAll, true},
        {{"курица", "рис", "чеснок"}, kText, true},
        {{"пирог", "с", "рисом", "и", "яйцом"}, kName, true},
        {{"с", "о", "л", "ь"}, kIngrText, true},
        {{"укропом"}, kText, true},
        {{"", "суп"}, kName, true},
        {{"суп"}, SearchFields{false, false, false}, false},
        {{""}, kAll, false},
    };
    const std::vector<TRecept> recepts = SearchedBase();
    TempDir dir;
    const std::string path = dir.file("base.tmk");
    const std::string image = SerializeBase(recepts);
    WriteBytes(path, image);
    ASSERT_GT(image.size(), std::size_t{3} << 20);

    // The store's search runs on the recipes as the program loads them.
    std::vector<TRecept> loaded;
    ASSERT_EQ(ReadBaseFile(path, kDefaultReceptCapacity, loaded).status, LoadStatus::Ok);
    // Passing the indices 0 to n−1 makes Search consider every loaded recipe.
    std::vector<int32_t> all(loaded.size());
    std::iota(all.begin(), all.end(), 0);

    for (const Query& q : queries) {
        std::vector<std::string> words;
        std::string shown;
        for (const char* w : q.words) {
            words.push_back(W(w));
            shown += std::string(w) + " ";
        }
        SCOPED_TRACE(shown + "fields " + std::to_string(q.fields.name) +
                     std::to_string(q.fields.ingredients) + std::to_string(q.fields.text));
        const SearchQuery query(words, q.fields);
        // The store's search over the loaded recipes is the reference for both file and memory
        // searches.
        const std::vector<int32_t> want = Search(loaded, all, query);
        EXPECT_EQ(!want.empty(), q.findsSome);

        FoundRecepts found;
        ASSERT_EQ(SearchBaseFile(path, kDefaultReceptCapacity, query, found).status,
                  LoadStatus::Ok);
        // Ids must come in the same order. The names found must be the loaded names at those ids.
        EXPECT_EQ(found.ids, want);
        ASSERT_EQ(found.names.size(), found.ids.size());
        for (std::size_t i = 0; i < found.ids.size(); ++i) {
            EXPECT_EQ(found.names[i], loaded[static_cast<std::size_t>(found.ids[i])].Name);
        }

        // The same query over the image in memory must find the same ids and names.
        FoundRecepts inMemory;
        ASSERT_EQ(SearchBaseBytes(image, kDefaultReceptCapacity, query, inMemory).status,
                  ParseStatus::Ok);
        EXPECT_EQ(inMemory.ids, want);
        EXPECT_EQ(inMemory.names, found.names);
    }
}
