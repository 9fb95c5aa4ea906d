/*
 * Tests the base file format. ParseBase turns the bytes of an image into recipes, SerializeBase
 * writes recipes back as bytes, and LoadBase and MergeBaseFile apply a file on disk to a
 * ReceptStore. The helpers Hex, Int and Str build images by hand in the layout the format uses:
 * little-endian 32-bit integers, and strings stored as a length that counts a trailing zero byte.
 * Tea and Soup are the recipes those images are compared with. The malformed and trailing-bytes
 * suites give each case the fault, offset and byte count the parser must report, and check that a
 * refused file leaves a store's recipes and marks as they were.
 */
#include "base/base_file.h"

#include "base/merge.h"

#include "test_util.h"

#include <gtest/gtest.h>

using namespace timyanka::base;
using timyanka::testing::MakeRecept;
using timyanka::testing::ReadBytes;
using timyanka::testing::TempDir;
using timyanka::testing::W;
using timyanka::testing::WriteBytes;

namespace {

// Builds bytes from pairs of hex digits, skipping any spaces. Digits must come in pairs, because a
// space inside a pair is not skipped.
std::string Hex(const char* hex) {
    std::string out;
    for (const char* p = hex; *p;) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        // Each pair is read with std::stoi in base 16 and narrowed to one byte, so "0A" gives 10.
        out.push_back(static_cast<char>(std::stoi(std::string(p, 2), nullptr, 16)));
        p += 2;
    }
    return out;
}

// One recipe: cuisine 1, "Чай", lines "вода" and "чай", text "Заварить.", 13, 1, 2.
const std::string kTeaBase = Hex("01000000"
                                 "01000000"
                                 "04000000 D7E0E900"
                                 "02000000"
                                 "05000000 E2EEE4E000"
                                 "04000000 F7E0E900"
                                 "01000000"
                                 "0A000000 C7E0E2E0F0E8F2FC2E00"
                                 "0D000000"
                                 "01000000"
                                 "02000000");

// This is the recipe kTeaBase must parse to and serialize from. It is filled field by field so
// that SameStoredFields can compare it with what ParseBase reads.
TRecept Tea() {
    TRecept r;
    r.National = 1;
    r.Name = W("Чай");
    r.Ingridient = {W("вода"), W("чай")};
    r.Text = {W("Заварить.")};
    r.Class = 13;
    r.PodClass = 1;
    r.Osoboe = 2;
    return r;
}

// Stores v as four bytes, least significant first. Going through uint32_t keeps the
// two's-complement bits of negative values, so Int(257) gives 01 01 00 00 and Int(-1) gives FF FF
// FF FF.
std::string Int(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    return std::string{static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
                       static_cast<char>(u >> 24)};
}

// A string field as the format stores it: a length L that counts the zero byte, then the bytes,
// then the zero. Str("a") is Int(2) + "a" + '\0', which is 6 bytes, and Str("") is Int(1) followed
// by a single zero.
std::string Str(const std::string& s) {
    return Int(static_cast<int32_t>(s.size() + 1)) + s + '\0';
}

} // namespace

TEST(BaseFile, TheTeaExampleIsReadAsOneRecipe) {
    // Pins the image at 67 bytes, so the offsets the other tests take from it stay right: the 63
    // bytes of one record after the 4-byte count, and the cut at 60 that ends inside the record.
    ASSERT_EQ(kTeaBase.size(), 67u);
    std::vector<TRecept> out;
    // The capacity of 10 is well above one recipe. The Id of 0 shows that ids come from the
    // record's position.
    const ParseResult r = ParseBase(kTeaBase, 10, out);
    ASSERT_EQ(r.status, ParseStatus::Ok);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Id, 0);
    EXPECT_TRUE(out[0].SameStoredFields(Tea()));
}

TEST(BaseFile, TheTeaRecipeIsWrittenByteForByte) {
    const TRecept tea = Tea();
    // The braces pass a pointer to one recipe and a count of 1. The output must equal the
    // hand-made image byte for byte.
    EXPECT_EQ(SerializeBase({&tea, 1}), kTeaBase);
}

TEST(BaseFile, EmptyStringsAndListsAndA255ByteNameRoundTrip) {
    std::vector<TRecept> recepts(3);
    // Recipe 0 has an empty name and a single empty ingredient, recipe 1 has the longest name the
    // format allows, and recipe 2 is an ordinary recipe.
    recepts[0].Name = "";
    recepts[0].Ingridient = {""};
    recepts[1].Name = std::string(255, '\xE0');
    recepts[1].Text = {"", std::string(255, 'x'), ""};
    recepts[2] = MakeRecept("Борщ");
    for (int i = 0; i < 3; ++i) {
        // Ids are set to positions so that the round trip can check each recipe comes back with
        // the same Id.
        recepts[i].Id = i;
    }
    const std::string bytes = SerializeBase(recepts);
    // The empty name: L = 1 and one zero byte; no ingredient strings follow a zero count.
    EXPECT_EQ(bytes.substr(4, 4 + 5 + 4 + 5 + 4), Int(0) + Str("") + Int(1) + Str("") + Int(0));
    // A 255-byte name is stored with L = 256. The "length 257" malformed case below shows that one
    // byte more is refused.
    EXPECT_NE(bytes.find(Int(256) + std::string(255, '\xE0') + '\0'), std::string::npos);

    std::vector<TRecept> back;
    ASSERT_EQ(ParseBase(bytes, 10, back).status, ParseStatus::Ok);
    ASSERT_EQ(back.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(back[i].SameStoredFields(recepts[i])) << i;
        EXPECT_EQ(back[i].Id, i);
    }
    // Serializing what was parsed must give the same bytes, so parsing and writing undo each other
    // on this image.
    EXPECT_EQ(SerializeBase(back), bytes);
}

TEST(BaseFile, EmptyFilesAreEmptyBases) {
    // Three inputs give zero recipes: no bytes at all, a count of 0, and two bytes, which are too
    // few for a count and still parse as Ok.
    for (const std::string& bytes : {std::string(), Int(0), std::string("\x01\x00", 2)}) {
        std::vector<TRecept> out;
        EXPECT_EQ(ParseBase(bytes, 10, out).status, ParseStatus::Ok);
        EXPECT_TRUE(out.empty());
    }
}

TEST(BaseFile, BytesAfterTheFirstZeroOfAStringAreDropped) {
    std::string bytes = kTeaBase;
    // Overwrites the 8-byte name field at offset 8 (after the count and National) with one of the
    // same size whose second byte is zero. The record's layout stays unchanged, and the name keeps
    // only the byte before the zero.
    bytes.replace(8, 8, Int(4) + std::string("\xD7\0\xE9\0", 4));
    std::vector<TRecept> out;
    ASSERT_EQ(ParseBase(bytes, 10, out).status, ParseStatus::Ok);
    EXPECT_EQ(out[0].Name, "\xD7");
}

// One image that must be refused, with the ParseFault the parser must name. The label identifies
// the case in test output.
struct MalformedCase {
    const char* what;
    std::string bytes;
    ParseFault fault;
};

// Lets gtest print a case by its label instead of dumping its bytes.
void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << c.what;
}

class MalformedBase : public ::testing::TestWithParam<MalformedCase> {};

// The store holds two recipes, the first of them marked. A refused LoadBase must report Malformed
// with the case's fault, and must keep both recipes and the mark.
TEST_P(MalformedBase, IsRefusedAndLeavesTheStoreAsItWas) {
    TempDir dir;
    const std::string path = dir.file("bad.tmk");
    WriteBytes(path, GetParam().bytes);

    ReceptStore store(10);
    // The true passed here shows up below as Selected == 1, so a refused load is also checked for
    // keeping the marks.
    store.AppendRecept(MakeRecept("Борщ"), true);
    store.AppendRecept(MakeRecept("Щи"), false);
    const LoadResult r = LoadBase(store, path);

    EXPECT_EQ(r.status, LoadStatus::Malformed);
    EXPECT_EQ(r.parse.fault, GetParam().fault);
    EXPECT_EQ(LoadMessage(r.status, 10), "Файл поврежден или не является базой рецептов! :(");
    ASSERT_EQ(store.ReceptCount(), 2);
    EXPECT_EQ(store.Recept(0).Name, W("Борщ"));
    EXPECT_EQ(store.Recept(0).Selected, 1);
}

// In each case the bytes after the faulty field are padded, so the named fault is reached before
// the data runs out. A length of 0 is refused because L counts the zero byte. A line count of
// 0x7FFFFFFF, or a recipe count of 9 over one record, is reported as Truncated because the bytes
// cannot hold that many.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedBase,
    ::testing::Values(
        MalformedCase{"negative count", Int(-1), ParseFault::NegativeCount},
        MalformedCase{"length 0", Int(1) + Int(1) + Int(0) + std::string(30, '\0'),
                      ParseFault::BadStringLength},
        MalformedCase{"length 257", Int(1) + Int(1) + Int(257) + std::string(257, 'a'),
                      ParseFault::BadStringLength},
        MalformedCase{"no zero byte", Int(1) + Int(1) + Int(3) + "abc" + std::string(20, '\0'),
                      ParseFault::MissingZeroByte},
        MalformedCase{"negative line count",
                      Int(1) + Int(1) + Str("a") + Int(-2) + std::string(20, '\0'),
                      ParseFault::NegativeLineCount},
        MalformedCase{"ends inside a record", kTeaBase.substr(0, 60), ParseFault::Truncated},
        MalformedCase{"huge line count",
                      Int(1) + Int(1) + Str("a") + Int(0x7FFFFFFF) + Int(0) + Int(0) + Int(0) +
                          Int(0),
                      ParseFault::Truncated},
        MalformedCase{"count beyond the bytes", Int(9) + kTeaBase.substr(4),
                      ParseFault::Truncated}),
    [](const auto& info) {
        // Makes a test name from the label by turning every character that is not a letter or
        // digit into '_', since gtest names may hold only those. "length 257" becomes
        // "length_257".
        std::string n = info.param.what;
        for (char& c : n) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return n;
    });

// Three recipes against a capacity of 2 give TooManyRecepts, and the store keeps its one recipe.
// LoadMessage puts the capacity it is given into the text.
TEST(BaseFile, MoreRecipesThanTheCapacityAreRefusedWithTheirOwnMessage) {
    TempDir dir;
    const std::string path = dir.file("big.tmk");
    const TRecept tea = Tea();
    std::vector<TRecept> three(3, tea);
    WriteBytes(path, SerializeBase(three));

    ReceptStore store(2);
    store.AppendRecept(MakeRecept("Борщ"), false);
    const LoadResult r = LoadBase(store, path);
    EXPECT_EQ(r.status, LoadStatus::TooManyRecepts);
    EXPECT_EQ(LoadMessage(r.status, store.Capacity()),
              "В файле больше рецептов, чем может вместить программа (2)! :(");
    EXPECT_EQ(store.ReceptCount(), 1);
    EXPECT_EQ(LoadMessage(LoadStatus::TooManyRecepts, kDefaultReceptCapacity),
              "В файле больше рецептов, чем может вместить программа (100000)! :(");
}

TEST(BaseFile, AMissingFileCannotBeOpenedAndLeavesTheStore) {
    ReceptStore store(10);
    store.AppendRecept(MakeRecept("Борщ"), false);
    // A path that cannot be opened gives CannotOpen, and the store keeps its recipe.
    const LoadResult r = LoadBase(store, "/nonexistent/BaseRecept.tmk");
    EXPECT_EQ(r.status, LoadStatus::CannotOpen);
    EXPECT_EQ(LoadMessage(r.status, 10), "Файл не удается открыть! :(");
    EXPECT_EQ(store.ReceptCount(), 1);
}

// Twenty recipes with varied codes; recipe i has i text lines of i 'a's, so recipe 0 has none, and
// every even one is marked. Loading gives Ids 0 to 19 and clears every mark, and saving the loaded
// store reproduces the first file byte for byte.
TEST(BaseFile, LoadingClearsTheMarksAndSaveLoadSaveIsByteIdentical) {
    TempDir dir;
    ReceptStore store(100);
    for (int i = 0; i < 20; ++i) {
        TRecept r = MakeRecept("Рецепт", i % 17 + 1, i, i % 5, i % 3);
        r.Name += std::to_string(i);
        r.Text = Lines(static_cast<std::size_t>(i), std::string(static_cast<std::size_t>(i), 'a'));
        store.AppendRecept(r, i % 2 == 0);
    }
    const std::string first = dir.file("first.tmk");
    ASSERT_EQ(SaveBase(store, first).status, SaveStatus::Ok);

    ReceptStore loaded(100);
    ASSERT_EQ(LoadBase(loaded, first).status, LoadStatus::Ok);
    ASSERT_EQ(loaded.ReceptCount(), 20);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(loaded.Recept(i).Id, i);
        EXPECT_EQ(loaded.Recept(i).Selected, 0);
        EXPECT_TRUE(loaded.Recept(i).SameStoredFields(store.Recept(i)));
    }
    const std::string second = dir.file("second.tmk");
    ASSERT_EQ(SaveBase(loaded, second).status, SaveStatus::Ok);
    EXPECT_EQ(ReadBytes(first), ReadBytes(second));
}

namespace {

// A recipe other than the tea, so that a record after the counted ones is a real one.
TRecept Soup() {
    TRecept r = MakeRecept("Щи", 1, 0, 5, 0);
    r.Text = {W("Варить.")};
    return r;
}

// The bytes of one record alone: a one-recipe image with its 4-byte count cut off, ready to be
// joined after other records.
std::string Record(const TRecept& r) {
    return SerializeBase({&r, 1}).substr(4);
}

// An image with extra bytes after the last counted record, where those bytes begin, and how many
// there are.
struct TrailingCase {
    const char* what;
    std::string bytes;
    std::size_t offset; // where the extra bytes begin; 0 for a file that loads
    int64_t extra;
};

void PrintTo(const TrailingCase& c, std::ostream* os) {
    *os << c.what;
}

std::vector<TrailingCase> TrailingCases() {
    const TRecept soup = Soup();
    // 67 bytes minus the 4-byte count.
    const std::size_t tea = kTeaBase.size() - 4; // 63 bytes
    // With a count of 2 over three records, the parser stops after two teas at 4 + 2 × 63 = 130,
    // and the soup record is left as extra bytes. With a count of 0, every byte from offset 4 on
    // is extra, which is 63 bytes.
    return {
        {"count lower than the records by one",
         Int(2) + kTeaBase.substr(4) + kTeaBase.substr(4) + Record(soup), 4 + 2 * tea,
         static_cast<int64_t>(Record(soup).size())},
        {"one stray byte", kTeaBase + 'x', kTeaBase.size(), 1},
        {"one stray zero byte", kTeaBase + '\0', kTeaBase.size(), 1},
        {"a whole extra record", kTeaBase + Record(soup), kTeaBase.size(),
         static_cast<int64_t>(Record(soup).size())},
        {"count 0 and a record", Int(0) + kTeaBase.substr(4), 4, static_cast<int64_t>(tea)},
        {"exact file", kTeaBase, 0, 0},
    };
}

class TrailingBytes : public ::testing::TestWithParam<TrailingCase> {};

} // namespace

// The parser must report TrailingBytes at the first extra byte. Record is -1 and value is the
// number of extra bytes, which DescribeFault prints in its text. The output must stay empty, with
// no records kept from before the fault.
TEST_P(TrailingBytes, ParseBaseRefusesThemWhereTheyBegin) {
    const TrailingCase& c = GetParam();
    std::vector<TRecept> out;
    const ParseResult r = ParseBase(c.bytes, 10, out);
    if (c.offset == 0) {
        ASSERT_EQ(r.status, ParseStatus::Ok);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_TRUE(out[0].SameStoredFields(Tea()));
        return;
    }
    EXPECT_EQ(r.status, ParseStatus::Malformed);
    EXPECT_EQ(r.fault, ParseFault::TrailingBytes);
    EXPECT_EQ(r.offset, c.offset);
    EXPECT_EQ(r.record, -1);
    EXPECT_EQ(r.value, c.extra);
    EXPECT_EQ(DescribeFault(r),
              "лишние байты после последнего рецепта (" + std::to_string(c.extra) + ")");
    EXPECT_TRUE(out.empty());
}

// The file read through the window, as the program opens and merges it: all or nothing.
TEST_P(TrailingBytes, TheFileIsNeitherLoadedNorMerged) {
    // The same file is loaded into one store and merged into another, each already holding one
    // marked recipe.
    const TrailingCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.file("base.tmk");
    WriteBytes(path, c.bytes);

    ReceptStore store(10);
    store.AppendRecept(MakeRecept("Борщ"), true);
    const LoadResult loaded = LoadBase(store, path);
    ReceptStore merging(10);
    merging.AppendRecept(MakeRecept("Борщ"), true);
    const MergeFileResult merged = MergeBaseFile(merging, path, true);
    // The exact file loads in place of the old recipe and merges as one added recipe.
    if (c.offset == 0) {
        ASSERT_EQ(loaded.status, LoadStatus::Ok);
        EXPECT_EQ(store.ReceptCount(), 1);
        EXPECT_TRUE(store.Recept(0).SameStoredFields(Tea()));
        ASSERT_EQ(merged.load.status, LoadStatus::Ok);
        EXPECT_EQ(merged.merge.added, 1);
        return;
    }
    // Load and merge must refuse the file with the same fault, offset and byte count.
    for (const LoadResult& r : {loaded, merged.load}) {
        EXPECT_EQ(r.status, LoadStatus::Malformed);
        EXPECT_EQ(r.parse.fault, ParseFault::TrailingBytes);
        EXPECT_EQ(r.parse.offset, c.offset);
        EXPECT_EQ(r.parse.value, c.extra);
        EXPECT_EQ(LoadMessage(r.status, 10), "Файл поврежден или не является базой рецептов! :(");
    }
    for (const ReceptStore* s : {&store, &merging}) {
        ASSERT_EQ(s->ReceptCount(), 1);
        EXPECT_EQ(s->Recept(0).Name, W("Борщ"));
        EXPECT_EQ(s->Recept(0).Selected, 1);
    }
    // A refused merge adds nothing.
    EXPECT_EQ(merged.merge.added, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrailingBytes, ::testing::ValuesIn(TrailingCases()),
                         [](const auto& info) {
                             std::string n = info.param.what;
                             for (char& c : n) {
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return n;
                         });

// A base of several megabytes is read a window at a time: the bytes after its last recipe
// are found at the end of that read too, exactly where they begin.
TEST(BaseFile, BytesAfterTheLastRecipeOfAStreamedBaseAreFoundWhereTheyBegin) {
    // 9000 recipes with texts of 200 to 249 and 0 to 39 bytes. This makes an image larger than 2
    // MB, as asserted below.
    std::vector<TRecept> recepts;
    for (int i = 0; i < 9000; ++i) {
        TRecept r = MakeRecept("Рецепт", i % 17 + 1, i % 10, i % 5, i % 3);
        r.Name += std::to_string(i);
        r.Text = {std::string(200 + i % 50, 'a'), std::string(i % 40, 'b')};
        r.Id = i;
        recepts.push_back(r);
    }
    const std::string exact = SerializeBase(recepts);
    ASSERT_GT(exact.size(), std::size_t{2} << 20);
    const std::string last = Record(recepts.back());
    std::string lowCount = exact;
    // Lowering the count to 8999 turns the last record into extra bytes. They begin at the image
    // size minus that record's size.
    lowCount.replace(0, 4, Int(8999));
    const std::vector<TrailingCase> cases = {
        {"count lower by one", lowCount, exact.size() - last.size(),
         static_cast<int64_t>(last.size())},
        {"one stray byte", exact + 'x', exact.size(), 1},
        {"a whole extra record", exact + Record(Soup()), exact.size(),
         static_cast<int64_t>(Record(Soup()).size())},
    };
    TempDir dir;
    const std::string path = dir.file("large.tmk");
    for (const TrailingCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.bytes);
        // The capacity of 10000 holds all 9000 recipes, so only the extra bytes can cause a
        // refusal.
        ReceptStore store(10000);
        store.AppendRecept(MakeRecept("Борщ"), true);
        const LoadResult r = LoadBase(store, path);
        EXPECT_EQ(r.status, LoadStatus::Malformed);
        EXPECT_EQ(r.parse.fault, ParseFault::TrailingBytes);
        EXPECT_EQ(r.parse.offset, c.offset);
        EXPECT_EQ(r.parse.value, c.extra);
        ASSERT_EQ(store.ReceptCount(), 1);
        EXPECT_EQ(store.Recept(0).Name, W("Борщ"));

        // A merge of the same file after the refused load must also refuse it at the same offset
        // and add nothing.
        const MergeFileResult merged = MergeBaseFile(store, path, false);
        EXPECT_EQ(merged.load.status, LoadStatus::Malformed);
        EXPECT_EQ(merged.load.parse.offset, c.offset);
        EXPECT_EQ(store.ReceptCount(), 1);
    }
    // The exact image loads all 9000 recipes, which shows the refusals above came from the extra
    // bytes alone.
    WriteBytes(path, exact);
    ReceptStore store(10000);
    ASSERT_EQ(LoadBase(store, path).status, LoadStatus::Ok);
    EXPECT_EQ(store.ReceptCount(), 9000);
}
