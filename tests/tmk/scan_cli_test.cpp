// tmk check and tmk search read a base file in place, without loading it: on bases of several
// megabytes they must say what the commands that load the base say, and find what the
// program's search finds in the loaded recipes.
#include "base/base_file.h"
#include "base/search.h"
#include "bench/base_generator.h"
#include "fixtures.h"
#include "run_tmk.h"
#include "text/cp1251.h"
#include "tools/tmk/user_text.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace timyanka::testing;
using timyanka::base::SerializeBase;
using timyanka::base::TRecept;

namespace {

// The three hand-made recipes come first, so they take ids 0 to 2 ahead of the 2000 generated
// ones. They carry mixed case, ё, an escape sequence and a tab inside a name, an empty name and
// empty lines.
std::vector<TRecept> LargeBase() {
    std::vector<TRecept> recepts = {
        Named("БОРЩ Украинский", {"Свёкла", "КАПУСТА"}, {"Варить ЧАС."}),
        Named("Чай\x1B[2J\tс ТРЮФЕЛЕМ", {"чай"}, {}),
        Named("", {}, {"", "Ёлка"}),
    };
    for (TRecept& r : timyanka::bench::GenerateBase(2000)) {
        recepts.push_back(std::move(r));
    }
    return recepts;
}

// Each case states one query twice: `args` is what tmk gets after the file path, while `words` and
// `fields` are the same query given to the program's search by Expected. The cases without field
// options use name-only fields, so tmk search with no option must search names alone.
struct Case {
    std::vector<std::string> args; // after the file: options and words, UTF-8
    std::vector<std::string> words;
    timyanka::base::SearchFields fields;
};

// What tmk search prints for the program's search of the loaded recipes.
std::string Expected(const std::vector<TRecept>& recepts, const Case& c) {
    // The words are converted to Windows-1251 before searching, because the recipes' strings are
    // compared in that encoding; the names below are converted back to UTF-8 for printing.
    std::vector<std::string> words;
    for (const std::string& w : c.words) {
        words.push_back(timyanka::text::Utf8ToCp1251(w).text);
    }
    // Every id from 0 to size - 1 is a candidate, so the search covers the whole base; 2003
    // recipes give ids 0 to 2002.
    std::vector<int32_t> all(recepts.size());
    std::iota(all.begin(), all.end(), 0);
    std::string out;
    // Each found id becomes one line: id, tab, printable UTF-8 name, newline. The name goes
    // through the same Printable that tmk uses, so the escape sequence in recipe 1's name must
    // come out alike in both.
    for (const int32_t id : Search(recepts, all, timyanka::base::SearchQuery(words, c.fields))) {
        out += std::to_string(id) + '\t' +
               timyanka::tmk::Printable(
                   timyanka::text::Cp1251ToUtf8(recepts[static_cast<std::size_t>(id)].Name)) +
               '\n';
    }
    return out;
}

} // namespace

TEST(TmkSearchLargeBase, PrintsWhatTheProgramsSearchFinds) {
    constexpr timyanka::base::SearchFields kName{true, false, false};
    constexpr timyanka::base::SearchFields kAll{true, true, true};
    const std::vector<Case> cases = {
        {{"трюфель"}, {"трюфель"}, kName},
        {{"--name", "--ingr", "--text", "трюфель"}, {"трюфель"}, kAll},
        {{"ТРЮФЕЛ"}, {"ТРЮФЕЛ"}, kName},
        {{"--ingr", "лакап"}, {"лакап"}, {false, true, false}},
        {{"--text", "курица", "РИС", "чеснок"}, {"курица", "РИС", "чеснок"}, {false, false, true}},
        {{"--name", "--text", "ёлка"}, {"ёлка"}, {true, false, true}},
        {{"--ingr", "--text", "мука", "", "соль"}, {"мука", "", "соль"}, {false, true, true}},
        {{"пирог"}, {"пирог"}, kName},
    };
    const std::vector<TRecept> recepts = LargeBase();
    TempDir dir;
    const std::string path = dir.file("big.tmk");
    WriteBytes(path, SerializeBase(recepts));
    // foundAny makes sure at least one case finds something, since a run of empty results would
    // pass the exit-code and output checks trivially.
    bool foundAny = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const std::string want = Expected(recepts, c);
        foundAny = foundAny || !want.empty();
        std::vector<std::string> args = {"search", path};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const TmkRun run = RunTmk(args);
        // An empty result must give exit code 1, and any hit exit code 0. The output is compared
        // with EXPECT_TRUE so that a mismatch prints only the two sizes, not both long outputs.
        EXPECT_EQ(run.exitCode, want.empty() ? 1 : 0);
        EXPECT_TRUE(run.out == want) << run.out.size() << " bytes instead of " << want.size();
        EXPECT_EQ(run.err, "");
    }
    EXPECT_TRUE(foundAny);
}

TEST(TmkCheckLargeBase, ExplainsAFileAsTheCommandsThatLoadItDo) {
    const std::vector<TRecept> recepts = timyanka::bench::GenerateBase(1500);
    const std::string image = SerializeBase(recepts);
    // The loop treats the image as a 4-byte head followed by records. It takes each record's
    // length as the image of that recipe alone minus those 4 bytes, and stops at the first record
    // starting at or past 2 MB; id is then that record's index.
    const std::size_t mb = std::size_t{1} << 20;
    // The name length of the first record past two megabytes set to 0, which no string has.
    std::size_t record = 4;
    std::size_t id = 0;
    for (; record < 2 * mb; ++id) {
        record += SerializeBase(std::vector{recepts[id]}).size() - 4;
    }
    std::string badLength = image;
    // Four bytes starting four bytes into that record are overwritten, and the final expectation
    // reports exactly this offset, record + 4.
    badLength.replace(record + 4, 4, Int(0));
    struct File {
        const char* what;
        std::string bytes;
        int exitCode;
    };
    // Only the whole image may pass. A cut one byte past a megabyte, the bad length past two
    // megabytes and one trailing byte must each fail with exit code 1.
    const std::vector<File> files = {
        {"whole", image, 0},
        {"cut after a megabyte", image.substr(0, mb + 1), 1},
        {"a bad length after two", badLength, 1},
        {"a byte after the last recipe", image + 'x', 1},
    };
    TempDir dir;
    const std::string path = dir.file("big.tmk");
    for (const File& f : files) {
        SCOPED_TRACE(f.what);
        WriteBytes(path, f.bytes);
        // info, which loads the base, runs on the same bytes, and check must match its exit code
        // and standard error while printing nothing to standard output.
        const TmkRun check = RunTmk({"check", path});
        const TmkRun info = RunTmk({"info", path});
        EXPECT_EQ(check.exitCode, f.exitCode);
        EXPECT_EQ(info.exitCode, f.exitCode);
        EXPECT_EQ(check.out, "");
        EXPECT_EQ(check.err, info.err);
    }
    // On the bad length, check prints a general line, then a line naming the offset, the recipe's
    // id and the bad length.
    WriteBytes(path, badLength);
    const std::string bad = path + ": Файл поврежден или не является базой рецептов! :(\n";
    EXPECT_EQ(RunTmk({"check", path}).err, bad + path + ": смещение " + std::to_string(record + 4) +
                                               ", рецепт с Id " + std::to_string(id) +
                                               ": недопустимая длина строки (0)\n");
}
