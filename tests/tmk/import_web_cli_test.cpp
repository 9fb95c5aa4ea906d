// tmk import-web and export --schema-org end to end: the recipes of saved pages printed as
// export prints a base or added to a base, and a base given to other programs and read back.
#include "base/base_file.h"
#include "classification/classification.h"
#include "fixtures.h"
#include "run_tmk.h"
#include "tools/tmk/json_io.h"
#include "webimport/recipe_page.h"
#include "webimport/schema_export.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace timyanka::testing;
using timyanka::base::SerializeBase;
using timyanka::base::TRecept;
namespace classification = timyanka::classification;
namespace webimport = timyanka::webimport;
namespace fs = std::filesystem;

namespace {

// The vocabularies of these tests. The second cuisine and the second feature are what a
// recipe gets when its page names none that matches, so they differ from those the pages
// name: cuisines 2 "Абхазская" (unmatched), 3 "Русская", 4 "Французская"; features
// 2 "Без особенностей" (unmatched), 3 "Вегетарианское"; sub-classes "Горячие супы" (3) and
// "Холодные супы" (4) of the soups, "Холодные соусы" (3) of the sauces, "Овощные" (3) of
// the salads.
void WriteVocabulary(const fs::path& folder) {
    // The folder and any missing parents are created first because each put writes straight into
    // it. The soup, sauce and salad files are written after the loop, so their contents stand even
    // when the loop has already written files of those names.
    fs::create_directories(folder);
    const auto put = [&](const std::string& name, const char* utf8) {
        WriteBytes((folder / name).string(), W(utf8));
    };
    // Entry 1 of each top-level list and entry 2 of each sub-class list is "Все". No expected
    // recipe carries these values. Import tests expect only the numbered entries listed in the
    // comment above.
    put("cuisine.txt", "  1  Все\n  2 Абхазская\n  3 Русская\n  4 Французская\n");
    put("special.txt", "    1  Все\n    2 Без особенностей\n    3 Вегетарианское\n");
    for (const classification::SubClassFile& f : classification::SubClassFiles()) {
        put(f.fileName, "    2  Все\n    1  Другие\n");
    }
    put("soup.txt", "    2  Все\n    1  Другие\n    3 Горячие супы\n    4 Холодные супы\n");
    put("sauce.txt", "    2  Все\n    1  Другие\n    3 Холодные соусы\n");
    put("salad.txt", "    2  Все\n    1  Другие\n    3 Овощные\n");
}

// The cuisine, feature and sub-class numbers here must match the entries WriteVocabulary writes.
// If the two disagree, every comparison between import-web output and the expected recipes fails.
constexpr int32_t kRussian = 3;
constexpr int32_t kFrench = 4;
constexpr int32_t kDefaultCuisine = 2;
constexpr int32_t kDefaultFeature = 2;
constexpr int32_t kVegetarian = 3;
// No file written here holds the class numbers. They are the values the expected recipes must
// carry for the categories the pages name, for example "Супы" giving 4 and "Соусы" giving 12.
constexpr int32_t kSoups = 4;
constexpr int32_t kSauces = 12;
constexpr int32_t kSalads = 3;
constexpr int32_t kHotSoups = 3;
constexpr int32_t kColdSoups = 4;
constexpr int32_t kColdSauces = 3;
constexpr int32_t kVegetableSalads = 3;

// Builds the expected recipe from Named and then sets the four classification fields. The Id is
// left alone because ExportOf and SerializeBase callers either renumber or compare whole bases.
TRecept Recipe(const char* name, int32_t national, int32_t cls, int32_t podClass, int32_t osoboe,
               std::vector<const char*> ingridient, std::vector<const char*> text) {
    TRecept r = Named(name, std::move(ingridient), std::move(text));
    r.National = national;
    r.Class = cls;
    r.PodClass = podClass;
    r.Osoboe = osoboe;
    return r;
}

// What export prints for these recipes, numbered from 0 in this order.
std::string ExportOf(std::vector<TRecept> recepts) {
    // The vector is taken by value, so renumbering never touches the caller's copy. Ids follow
    // vector order the way import-web numbers its output, so three recipes get 0, 1 and 2 whatever
    // Ids they held before.
    for (std::size_t i = 0; i < recepts.size(); ++i) {
        recepts[i].Id = static_cast<int32_t>(i);
    }
    return timyanka::tmk::ReceptsToJsonText(recepts);
}

// ---- Saved pages ----------------------------------------------------------------------------

// A page with one recipe in a JSON-LD block, among the markup of an ordinary page.
const char* const kJsonLdPage = R"(<!DOCTYPE html>
<html lang="ru">
<head>
<meta charset="utf-8">
<title>Щи из свежей капусты</title>
<script type="application/ld+json">
{
  "@context": "https://schema.org",
  "@type": "Recipe",
  "name": "Щи из свежей капусты",
  "recipeCuisine": "Русская",
  "recipeCategory": ["Супы", "Горячие супы"],
  "recipeIngredient": ["500 г капусты", "2 картофелины", "1 морковь"],
  "recipeInstructions": [
    {"@type": "HowToStep", "text": "Нарезать овощи."},
    {"@type": "HowToStep", "text": "Варить 40 минут."}
  ]
}
</script>
</head>
<body><h1>Щи из свежей капусты</h1><p>Наш любимый суп.</p></body>
</html>
)";

// The recipe kJsonLdPage should yield. "Русская" maps to 3, and the categories "Супы" and "Горячие
// супы" map to class 4 and sub-class 3. The page names no feature, so it gets the default feature
// 2.
TRecept Shchi() {
    return Recipe("Щи из свежей капусты", kRussian, kSoups, kHotSoups, kDefaultFeature,
                  {"500 г капусты", "2 картофелины", "1 морковь"},
                  {"Нарезать овощи.", "Варить 40 минут."});
}

// Written out literally so the first test pins the exact text: field order, two-space indentation
// and the trailing newline after the closing bracket. ExportOf is checked against this same text,
// which keeps the literal and ReceptsToJsonText in agreement.
const char* const kShchiJson = R"([
  {
    "id": 0,
    "national": 3,
    "name": "Щи из свежей капусты",
    "ingredients": [
      "500 г капусты",
      "2 картофелины",
      "1 морковь"
    ],
    "text": [
      "Нарезать овощи.",
      "Варить 40 минут."
    ],
    "class": 4,
    "podclass": 3,
    "osoboe": 2
  }
]
)";

// A page with two recipes in microdata.
const char* const kMicrodataPage = R"(<!DOCTYPE html>
<html lang="ru">
<head><meta charset="utf-8"><title>Соусы и супы</title></head>
<body>
<article itemscope itemtype="https://schema.org/Recipe">
  <h1 itemprop="name">Соус тартар</h1>
  <p>Кухня: <span itemprop="recipeCuisine">Французская</span></p>
  <meta itemprop="recipeCategory" content="Соусы">
  <meta itemprop="recipeCategory" content="Холодные соусы">
  <ul>
    <li itemprop="recipeIngredient">200 г майонеза</li>
    <li itemprop="recipeIngredient">2 соленых огурца</li>
  </ul>
  <ol itemprop="recipeInstructions">
    <li itemprop="itemListElement" itemscope itemtype="https://schema.org/HowToStep">
      <span itemprop="text">Огурцы мелко нарезать.</span></li>
    <li itemprop="itemListElement" itemscope itemtype="https://schema.org/HowToStep">
      <span itemprop="text">Смешать всё с майонезом.</span></li>
  </ol>
</article>
<article itemscope itemtype="https://schema.org/Recipe">
  <h1 itemprop="name">Окрошка</h1>
  <span itemprop="recipeCuisine">Русская</span>
  <meta itemprop="recipeCategory" content="Супы">
  <meta itemprop="recipeCategory" content="Холодные супы">
  <ul><li itemprop="recipeIngredient">квас</li></ul>
  <ol itemprop="recipeInstructions">
    <li itemprop="itemListElement" itemscope itemtype="https://schema.org/HowToStep">
      <span itemprop="text">Залить квасом.</span></li>
  </ol>
</article>
</body>
</html>
)";

// The two articles of kMicrodataPage in page order. Neither names a feature, so both get
// kDefaultFeature. The sub-class comes from the second category each article lists, cold sauces
// for the tartar and cold soups for the okroshka.
std::vector<TRecept> MicrodataRecipes() {
    return {
        Recipe("Соус тартар", kFrench, kSauces, kColdSauces, kDefaultFeature,
               {"200 г майонеза", "2 соленых огурца"},
               {"Огурцы мелко нарезать.", "Смешать всё с майонезом."}),
        Recipe("Окрошка", kRussian, kSoups, kColdSoups, kDefaultFeature, {"квас"},
               {"Залить квасом."}),
    };
}

// A page that publishes structured data, but no recipe.
const char* const kNoRecipePage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8">
<script type="application/ld+json">
{"@context": "https://schema.org", "@type": "Article", "name": "Как выбрать капусту"}
</script></head>
<body><div itemscope itemtype="https://schema.org/Person"><span itemprop="name">Анна</span></div>
</body></html>
)";

// A JSON-LD document with a recipe whose texts hold characters Windows-1251 lacks: a
// fraction that has a plain form and two pictures that have none.
const char* const kForeignCharactersPage = R"({
  "@context": "https://schema.org",
  "@type": "Recipe",
  "name": "Клубничный мусс",
  "recipeIngredient": ["½ стакана сливок", "клубника 🍓"],
  "recipeInstructions": [{"@type": "HowToStep", "text": "Взбить 🥄"}]
})";

// The pages of a test written into its folder.
struct Pages {
    // The order of these members matters: dir must stay first, because the path members below are
    // initialized from dir.file in declaration order.
    TempDir dir;
    std::string flags = dir.file("flags");
    std::string jsonLd = dir.file("shchi.html");
    std::string microdata = dir.file("sauces.html");
    std::string noRecipe = dir.file("article.html");
    std::string foreign = dir.file("mousse.json");

    // Writes the vocabulary and all four pages up front, so every test finds them. Tests that need
    // more files add them to the same dir, which is removed with Pages.
    Pages() {
        WriteVocabulary(flags);
        WriteBytes(jsonLd, kJsonLdPage);
        WriteBytes(microdata, kMicrodataPage);
        WriteBytes(noRecipe, kNoRecipePage);
        WriteBytes(foreign, kForeignCharactersPage);
    }
};

// Puts --flags before the caller's strings, which are passed through unchanged. Options such as
// --base or -o given among the pages therefore come after --flags on the command line.
std::vector<std::string> ImportWeb(const Pages& p, std::vector<std::string> pages) {
    std::vector<std::string> args = {"import-web", "--flags", p.flags};
    args.insert(args.end(), pages.begin(), pages.end());
    return args;
}

// The line import-web writes for a page that yields no recipe. The page is named as it was given
// on the command line, or as "стандартный ввод" when it was read from "-".
std::string NoRecipe(const std::string& page) {
    return page + ": На странице не найден рецепт.\n";
}

} // namespace

// ---- import-web: the recipes printed ---------------------------------------------------------

TEST(TmkImportWeb, PrintsTheRecipeOfAJsonLdPageExactlyAsExportWould) {
    // A single JSON-LD page must print the same bytes export prints. The last check ties ExportOf
    // to the same literal, so the literal cannot drift from what export produces.
    const Pages p;
    const TmkRun run = RunTmk(ImportWeb(p, {p.jsonLd}));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, kShchiJson);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ExportOf({Shchi()}), kShchiJson);
}

TEST(TmkImportWeb, ReadsEveryRecipeOfAMicrodataPageInPageOrder) {
    const Pages p;
    // Both articles are read, the tartar first and then the okroshka, numbered 0 and 1.
    const TmkRun run = RunTmk(ImportWeb(p, {p.microdata}));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, ExportOf(MicrodataRecipes()));
    EXPECT_EQ(run.err, "");
}

// Numbering runs on across pages instead of restarting per page. For example, in jsonLd then
// microdata the recipes get 0, 1 and 2. A page without a recipe among pages with recipes is
// reported on standard error, but the run still exits with 0.
TEST(TmkImportWeb, RecipesOfSeveralPagesComeInPageOrderNumberedFromZero) {
    const Pages p;
    std::vector<TRecept> microdataThenJsonLd = MicrodataRecipes();
    microdataThenJsonLd.push_back(Shchi());
    std::vector<TRecept> jsonLdThenMicrodata = {Shchi()};
    for (const TRecept& r : MicrodataRecipes()) {
        jsonLdThenMicrodata.push_back(r);
    }
    struct Case {
        std::vector<std::string> pages;
        std::string out;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{p.microdata, p.jsonLd}, ExportOf(microdataThenJsonLd), ""},
        {{p.jsonLd, p.noRecipe, p.microdata}, ExportOf(jsonLdThenMicrodata), NoRecipe(p.noRecipe)},
        // A page given twice is read twice.
        {{p.jsonLd, p.jsonLd}, ExportOf({Shchi(), Shchi()}), ""},
    };
    for (const Case& c : cases) {
        // Labels each case's failures with its page list, so a failing case can be told apart.
        SCOPED_TRACE(::testing::PrintToString(c.pages));
        const TmkRun run = RunTmk(ImportWeb(p, c.pages));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
}

// As these checks use it, RunTmk's fourth argument is the file fed to standard input. "-" is read
// at its place among the pages: in the second run the microdata recipes sit between the two copies
// of the soup.
TEST(TmkImportWeb, ADashReadsThePageFromStandardInput) {
    const Pages p;
    const TmkRun alone = RunTmk(ImportWeb(p, {"-"}), {}, {}, p.jsonLd);
    EXPECT_EQ(alone.exitCode, 0) << alone.err;
    EXPECT_EQ(alone.out, kShchiJson);
    EXPECT_EQ(alone.err, "");

    const TmkRun between = RunTmk(ImportWeb(p, {p.jsonLd, "-", p.jsonLd}), {}, {}, p.microdata);
    EXPECT_EQ(between.exitCode, 0) << between.err;
    std::vector<TRecept> expected = {Shchi()};
    for (const TRecept& r : MicrodataRecipes()) {
        expected.push_back(r);
    }
    expected.push_back(Shchi());
    EXPECT_EQ(between.out, ExportOf(expected));

    // A lone "-" that yields no recipe fails with exit 1, and the message uses the name
    // "стандартный ввод" in place of a path.
    const TmkRun none = RunTmk(ImportWeb(p, {"-"}), {}, {}, p.noRecipe);
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, NoRecipe("стандартный ввод"));
}

// The mousse page has three such characters: the fraction and two pictures. Earlier tests expect
// an empty standard error for pages without such characters, so the line appears only when the
// count is above zero.
TEST(TmkImportWeb, CountsTheCharactersWindows1251CannotHoldOnStandardError) {
    const Pages p;
    const TmkRun run = RunTmk(ImportWeb(p, {p.foreign}));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "Заменено или пропущено знаков, которых нет в Windows-1251: 3\n");
    // The count is the sum over every recipe of every page.
    const TmkRun twice = RunTmk(ImportWeb(p, {p.foreign, p.jsonLd, p.foreign}));
    EXPECT_EQ(twice.exitCode, 0) << twice.err;
    EXPECT_EQ(twice.err, "Заменено или пропущено знаков, которых нет в Windows-1251: 6\n");
}

// ---- import-web: nothing found, nothing read --------------------------------------------------

TEST(TmkImportWeb, NoRecipeOnAnyPageIsAFailureNamingEachPage) {
    // Exit 1 when no page gives a recipe. An empty file counts as a page without a recipe, not as
    // a read failure. Each page gets its own line, in argument order.
    const Pages p;
    WriteBytes(p.dir.file("empty.html"), "");
    const std::string empty = p.dir.file("empty.html");
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{p.noRecipe}, NoRecipe(p.noRecipe)},
        {{empty}, NoRecipe(empty)},
        {{p.noRecipe, empty}, NoRecipe(p.noRecipe) + NoRecipe(empty)},
    };
    for (const auto& [pages, err] : cases) {
        SCOPED_TRACE(err);
        const TmkRun run = RunTmk(ImportWeb(p, pages));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, err);
    }
}

TEST(TmkImportWeb, APageThatCannotBeReadFailsTheWholeCommandWithItsCause) {
    const Pages p;
    const std::string missing = p.dir.file("missing.html");
    const std::string folder = p.dir.path().string();
    // A path that goes through a regular file as if it were a folder, which gives its own cause
    // text.
    const std::string notAFolder = p.jsonLd + "/page.html";
    // In the last case the soup page does yield a recipe, yet nothing is printed and the exit code
    // is 1. Messages keep argument order, and the page without a recipe is reported among the read
    // failures. The readable soup page gives no line.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{missing}, missing + ": страницу не удается прочитать: нет такого файла\n"},
        {{folder}, folder + ": страницу не удается прочитать: это папка, а не файл\n"},
        {{notAFolder},
         notAFolder + ": страницу не удается прочитать: часть пути не является "
                      "папкой\n"},
        // The pages that can be read give nothing either, and every fault is named.
        {{p.jsonLd, missing, p.noRecipe, folder},
         missing + ": страницу не удается прочитать: нет такого файла\n" + NoRecipe(p.noRecipe) +
             folder + ": страницу не удается прочитать: это папка, а не файл\n"},
    };
    for (const auto& [pages, err] : cases) {
        SCOPED_TRACE(err);
        const TmkRun run = RunTmk(ImportWeb(p, pages));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, err);
    }
}

TEST(TmkImportWeb, APageOverTheSizeLimitIsRefusedAndOneAtTheLimitIsRead) {
    const Pages p;
    // The recipe page padded with blanks after its end to the limit, and one byte more.
    const std::string page = kJsonLdPage;
    // The padding needs kMaxPageBytes to be at least the page's size. The at-limit file is exactly
    // kMaxPageBytes bytes and the over file is one byte more, so the check is strict at the
    // boundary.
    const std::string atLimit = page + std::string(webimport::kMaxPageBytes - page.size(), ' ');
    WriteBytes(p.dir.file("at.html"), atLimit);
    WriteBytes(p.dir.file("over.html"), atLimit + " ");
    const std::string tooLarge = webimport::PageMessage(webimport::PageStatus::TooLarge);
    // Checked so that the expected message cannot collapse to the bare path followed by ": ".
    ASSERT_FALSE(tooLarge.empty());

    const TmkRun at = RunTmk(ImportWeb(p, {p.dir.file("at.html")}));
    EXPECT_EQ(at.exitCode, 0) << at.err;
    EXPECT_EQ(at.out, kShchiJson);

    const TmkRun over = RunTmk(ImportWeb(p, {p.dir.file("over.html")}));
    EXPECT_EQ(over.exitCode, 1);
    EXPECT_EQ(over.out, "");
    EXPECT_EQ(over.err, p.dir.file("over.html") + ": " + tooLarge + "\n");

    // The same limit applies to standard input, with "стандартный ввод" in place of the path.
    const TmkRun overInput = RunTmk(ImportWeb(p, {"-"}), {}, {}, p.dir.file("over.html"));
    EXPECT_EQ(overInput.exitCode, 1);
    EXPECT_EQ(overInput.out, "");
    EXPECT_EQ(overInput.err, "стандартный ввод: " + tooLarge + "\n");

    const TmkRun atInput = RunTmk(ImportWeb(p, {"-"}), {}, {}, p.dir.file("at.html"));
    EXPECT_EQ(atInput.exitCode, 0) << atInput.err;
    EXPECT_EQ(atInput.out, kShchiJson);
}

TEST(TmkImportWeb, AFlagsFolderThatCannotBeReadGivesTheMessageSheetGives) {
    const Pages p;
    // Three broken vocabularies: a folder that does not exist, one missing sauce.txt and given
    // with a trailing slash, and one whose cuisine file has a malformed number.
    WriteVocabulary(p.dir.path() / "partial");
    fs::remove(p.dir.path() / "partial" / "sauce.txt");
    WriteVocabulary(p.dir.path() / "bad");
    WriteBytes(p.dir.file("bad/cuisine.txt"), W("  1  Все\n x2 Русская\n"));
    WriteBytes(p.dir.file("base.tmk"), kTeaBase);
    for (const std::string& flags :
         {p.dir.file("none"), p.dir.file("partial/"), p.dir.file("bad")}) {
        SCOPED_TRACE(flags);
        // sheet's message is the reference, and its exit code is asserted first so that comparing
        // against it is not vacuous. It runs in the temp folder, so an out.htm it wrote would land
        // there.
        const TmkRun sheet = RunTmk(
            {"sheet", p.dir.file("base.tmk"), "--id", "0", "--flags", flags, "-o", "out.htm"}, {},
            p.dir.path().string());
        ASSERT_EQ(sheet.exitCode, 1);
        ASSERT_NE(sheet.err, "");
        // Both import-web and export --schema-org must fail with exactly sheet's text and print
        // nothing to standard output.
        const TmkRun run = RunTmk({"import-web", "--flags", flags, p.jsonLd});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, sheet.err);
        const TmkRun exported =
            RunTmk({"export", "--schema-org", "--flags", flags, p.dir.file("base.tmk")});
        EXPECT_EQ(exported.exitCode, 1);
        EXPECT_EQ(exported.out, "");
        EXPECT_EQ(exported.err, sheet.err);
    }
}

// ---- import-web --base -o ---------------------------------------------------------------------

TEST(TmkImportWebBase, AddsTheRecipesWhoseNamesTheBaseLacksIgnoringCase) {
    const Pages p;
    // The second name differs from the page's soup only in letter case, so the page's soup is
    // skipped. This shows the name match ignores case for Cyrillic letters.
    const std::vector<TRecept> base = {Named("Борщ", {"свекла"}),
                                       Named("ЩИ ИЗ СВЕЖЕЙ КАПУСТЫ", {"другая капуста"})};
    WriteBytes(p.dir.file("base.tmk"), SerializeBase(base));
    // The sauce page's "Окрошка" comes twice: the second is a duplicate of one this very
    // command added.
    const TmkRun run =
        RunTmk(ImportWeb(p, {"--base", p.dir.file("base.tmk"), "-o", p.dir.file("out.tmk"),
                             p.jsonLd, p.microdata, p.noRecipe, p.microdata}));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "В базу добавлено:  2 рецептов!\n");
    EXPECT_EQ(run.err, NoRecipe(p.noRecipe));
    std::vector<TRecept> expected = base;
    for (const TRecept& r : MicrodataRecipes()) {
        expected.push_back(r);
    }
    // New recipes are appended after the existing ones in page order. The input base stays
    // unchanged, and the output reads back through plain export.
    EXPECT_EQ(ReadBytes(p.dir.file("out.tmk")), SerializeBase(expected));
    EXPECT_EQ(ReadBytes(p.dir.file("base.tmk")), SerializeBase(base));
    EXPECT_EQ(RunTmk({"export", p.dir.file("out.tmk")}).out, ExportOf(expected));
}

TEST(TmkImportWebBase, TheBaseItselfMayBeTheOutputAndIsKeptAsBak) {
    const Pages p;
    const std::string before = SerializeBase(std::vector{Named("Окрошка")});
    WriteBytes(p.dir.file("base.tmk"), before);
    // The "--output=" form with the base's own path: the old bytes are kept as base.tmk.bak. The
    // okroshka is already present, so only the tartar is added.
    const TmkRun run = RunTmk(ImportWeb(
        p, {"--base", p.dir.file("base.tmk"), "--output=" + p.dir.file("base.tmk"), p.microdata}));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "В базу добавлено:  1 рецептов!\n");
    EXPECT_EQ(ReadBytes(p.dir.file("base.tmk")),
              SerializeBase(std::vector{Named("Окрошка"), MicrodataRecipes()[0]}));
    EXPECT_EQ(ReadBytes(p.dir.file("base.tmk.bak")), before);
}

TEST(TmkImportWebBase, NamesAllPresentAddNothingButStillWriteTheBase) {
    const Pages p;
    const std::vector<TRecept> base = {Named("окрошка"), Named("СОУС ТАРТАР")};
    WriteBytes(p.dir.file("base.tmk"), SerializeBase(base));
    // Even with zero additions the output file is written and holds the base unchanged.
    const TmkRun run = RunTmk(
        ImportWeb(p, {"--base", p.dir.file("base.tmk"), "-o", p.dir.file("out.tmk"), p.microdata}));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "В базу добавлено:  0 рецептов!\n");
    EXPECT_EQ(ReadBytes(p.dir.file("out.tmk")), SerializeBase(base));
}

TEST(TmkImportWebBase, AnEmptyBaseTakesEveryRecipe) {
    const Pages p;
    // An empty file and Int(0) must both act as an empty base. Each round overwrites base.tmk and
    // out.tmk, so the rounds do not depend on each other.
    for (const std::string& bytes : {std::string(), Int(0)}) {
        WriteBytes(p.dir.file("base.tmk"), bytes);
        const TmkRun run = RunTmk(ImportWeb(
            p, {"--base", p.dir.file("base.tmk"), "-o", p.dir.file("out.tmk"), p.jsonLd}));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, "В базу добавлено:  1 рецептов!\n");
        EXPECT_EQ(ReadBytes(p.dir.file("out.tmk")), SerializeBase(std::vector{Shchi()}));
    }
}

TEST(TmkImportWebBase, AFailureWritesNothing) {
    const Pages p;
    const std::string good = SerializeBase(std::vector{Named("Борщ")});
    WriteBytes(p.dir.file("good.tmk"), good);
    WriteBytes(p.dir.file("cut.tmk"), kTeaBase.substr(0, 50));
    const std::string out = p.dir.file("out.tmk");
    struct Case {
        const char* what;
        std::string base;
        std::vector<std::string> pages;
        // An empty err stands for whatever check prints for this base, and is looked up at run
        // time.
        std::string err; // empty: what check says of the base
    };
    const std::vector<Case> cases = {
        {"malformed base", p.dir.file("cut.tmk"), {p.jsonLd}, ""},
        {"missing base", p.dir.file("none.tmk"), {p.jsonLd}, ""},
        {"no recipe", p.dir.file("good.tmk"), {p.noRecipe}, NoRecipe(p.noRecipe)},
        {"unreadable page",
         p.dir.file("good.tmk"),
         {p.jsonLd, p.dir.file("none.html")},
         p.dir.file("none.html") + ": страницу не удается прочитать: нет такого файла\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs once without and once with an existing output file. A failure must create
        // nothing, leave an existing output byte for byte, make no .bak and leave the good base
        // untouched.
        for (const bool outputExists : {false, true}) {
            if (outputExists) {
                WriteBytes(out, kTeaBase);
            }
            std::vector<std::string> args = {"--base", c.base, "-o", out};
            args.insert(args.end(), c.pages.begin(), c.pages.end());
            const TmkRun failed = RunTmk(ImportWeb(p, args));
            EXPECT_EQ(failed.exitCode, 1);
            EXPECT_EQ(failed.out, "");
            EXPECT_EQ(failed.err, c.err.empty() ? RunTmk({"check", c.base}).err : c.err);
            EXPECT_EQ(fs::exists(out), outputExists);
            if (outputExists) {
                EXPECT_EQ(ReadBytes(out), kTeaBase);
                // Removed so that the next case's first round starts with no output file.
                fs::remove(out);
            }
            EXPECT_FALSE(fs::exists(out + ".bak"));
            EXPECT_EQ(ReadBytes(p.dir.file("good.tmk")), good);
        }
    }
}

TEST(TmkImportWebBase, AnOutputThatCannotBeWrittenIsReported) {
    const Pages p;
    WriteBytes(p.dir.file("base.tmk"), kTeaBase);
    // The missing folders are not created. The run fails with the message for a file that cannot
    // be created.
    const std::string out = p.dir.file("no/such/out.tmk");
    const TmkRun run =
        RunTmk(ImportWeb(p, {"--base", p.dir.file("base.tmk"), "-o", out, p.jsonLd}));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, out + ": Файл не удается создать... :(\n");
}

// ---- Usage ------------------------------------------------------------------------------------

TEST(TmkImportWebUsage, AWrongCommandLineExitsWithTwoAndNoOutput) {
    TempDir dir;
    WriteBytes(dir.file("base.tmk"), kTeaBase);
    WriteBytes(dir.file("page.html"), kJsonLdPage);
    const std::string base = dir.file("base.tmk");
    const std::string page = dir.file("page.html");
    const std::string hint = "Использование: tmk import-web [--flags ПАПКА] [--base БАЗА -o ВЫХОД] "
                             "СТРАНИЦА...\nСправка: tmk import-web --help\n";
    const std::string exportHint =
        "Использование: tmk export ФАЙЛ [--schema-org [--flags ПАПКА]] [-o ВЫХОД]\n"
        "Справка: tmk export --help\n";
    // Every wrong command line exits with 2, prints only its cause and the usage hint, and writes
    // no file. Options are checked before any page or base is read.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"import-web"}, "tmk import-web: не хватает аргументов\n" + hint},
        {{"import-web", "-o", dir.file("out.tmk"), page},
         "tmk import-web: -o ВЫХОД указывается только вместе с --base БАЗА\n" + hint},
        {{"import-web", "--base", base, page},
         "tmk import-web: --base БАЗА указывается только вместе с -o ВЫХОД\n" + hint},
        {{"import-web", "-", page, "-"},
         "tmk import-web: стандартный ввод («-») указан больше одного раза\n" + hint},
        {{"import-web", page, "--flags"},
         "tmk import-web: параметру --flags нужно значение ПАПКА\n" + hint},
        {{"import-web", "--flags", "a", "--flags", "b", page},
         "tmk import-web: параметр --flags указан дважды\n" + hint},
        {{"import-web", "--schema-org", page},
         "tmk import-web: неизвестный параметр «--schema-org»\n" + hint},
        {{"export", "--flags", dir.file("flags"), base},
         "tmk export: --flags ПАПКА указывается только вместе с --schema-org\n" + exportHint},
        {{"export", "--schema-org=yes", base},
         "tmk export: параметр --schema-org не принимает значения\n" + exportHint},
    };
    for (const auto& [args, err] : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const TmkRun run = RunTmk(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, err);
    }
    // No case may have created out.tmk or changed the base, including the case that names -o
    // without --base.
    EXPECT_FALSE(fs::exists(dir.file("out.tmk")));
    EXPECT_EQ(ReadBytes(base), kTeaBase);
}

TEST(TmkImportWebUsage, TheHelpNamesTheOptionsAndTheExitCodes) {
    const TmkRun help = RunTmk({"import-web", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.err, "");
    // rfind at position 0 acts as a starts-with test: the help text must begin with the usage
    // line.
    EXPECT_EQ(help.out.rfind("Использование: tmk import-web [--flags ПАПКА] [--base БАЗА -o ВЫХОД] "
                             "СТРАНИЦА...\n",
                             0),
              0u)
        << help.out;
    for (const char* option : {"--flags ПАПКА", "--base БАЗА", "-o, --output ВЫХОД", "-h, --help",
                               "Код завершения: 0"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    const TmkRun exportHelp = RunTmk({"export", "-h"});
    EXPECT_NE(exportHelp.out.find("--schema-org"), std::string::npos);
    const TmkRun overview = RunTmk({"--help"});
    EXPECT_NE(overview.out.find("\n  import-web  "), std::string::npos) << overview.out;
}

// ---- export --schema-org ----------------------------------------------------------------------

// Recipes with sub-classes and features, names and lines with the characters markup gives a
// meaning to.
std::vector<TRecept> SchemaRecipes() {
    // Names and lines hold <, >, &, quotes and apostrophes. The round-trip test below therefore
    // checks that these come back unchanged through the markup export. The three recipes cover two
    // features and three classes.
    return {
        Recipe("Соус <Тартар>", kFrench, kSauces, kColdSauces, kVegetarian,
               {"200 г майонеза", "огурцы & каперсы"}, {"Смешать.", "Подавать к рыбе <холодным>."}),
        Recipe("Щи \"Суточные\"", kRussian, kSoups, kHotSoups, kDefaultFeature,
               {"капуста квашеная", "1/2 кг говядины"}, {"Варить 3 часа.", "Настоять сутки."}),
        Recipe("Салат 'Весенний'", kRussian, kSalads, kVegetableSalads, kVegetarian,
               {"редис", "огурец"}, {"Нарезать & заправить."}),
    };
}

TEST(TmkExportSchemaOrg, PrintsTheProgramsExportOfTheBase) {
    const Pages p;
    const std::vector<TRecept> recepts = SchemaRecipes();
    WriteBytes(p.dir.file("base.tmk"), SerializeBase(recepts));
    // The expected text comes from the library with the same vocabulary. The test therefore checks
    // that the command matches ExportSchemaOrg, not fixed text, and the non-empty check keeps that
    // comparison from passing on empty output.
    classification::Classification vocabulary;
    ASSERT_EQ(classification::LoadClassification(vocabulary, p.flags).status,
              classification::ClassificationStatus::Ok);
    const std::string expected = webimport::ExportSchemaOrg(recepts, vocabulary);
    ASSERT_NE(expected, "");

    const TmkRun run =
        RunTmk({"export", "--schema-org", "--flags", p.flags, p.dir.file("base.tmk")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err, "");

    // Options in another order and in the "--flags=" form: with -o the text goes to the file and
    // nothing goes to standard output.
    const TmkRun toFile = RunTmk({"export", p.dir.file("base.tmk"), "-o", p.dir.file("out.jsonld"),
                                  "--flags=" + p.flags, "--schema-org"});
    EXPECT_EQ(toFile.exitCode, 0) << toFile.err;
    EXPECT_EQ(toFile.out, "");
    EXPECT_EQ(ReadBytes(p.dir.file("out.jsonld")), expected);
}

TEST(TmkExportSchemaOrg, ABrokenBaseIsExplainedAsByCheck) {
    const Pages p;
    WriteBytes(p.dir.file("cut.tmk"), kTeaBase.substr(0, 50));
    const TmkRun run =
        RunTmk({"export", "--schema-org", "--flags", p.flags, p.dir.file("cut.tmk")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    // The broken base gets exactly check's explanation, even with --schema-org.
    EXPECT_EQ(run.err, RunTmk({"check", p.dir.file("cut.tmk")}).err);
}

TEST(TmkExportSchemaOrg, ImportWebReadsTheExportBackToTheSameRecipes) {
    const Pages p;
    const std::string bytes = SerializeBase(SchemaRecipes());
    WriteBytes(p.dir.file("base.tmk"), bytes);
    const TmkRun exported = RunTmk({"export", "--schema-org", "--flags", p.flags,
                                    p.dir.file("base.tmk"), "-o", p.dir.file("recipes.jsonld")});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;

    // Reading the markup export back must give what plain export prints. Names, ingredients, texts
    // and all classification numbers then survive the round trip through the vocabulary's names.
    const TmkRun plain = RunTmk({"export", p.dir.file("base.tmk")});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    const TmkRun imported = RunTmk(ImportWeb(p, {p.dir.file("recipes.jsonld")}));
    EXPECT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(imported.err, "");
    EXPECT_EQ(imported.out, plain.out);

    // Into an empty base, the same file byte for byte.
    WriteBytes(p.dir.file("empty.tmk"), Int(0));
    // Merging the export into an empty base must rebuild the original base file byte for byte,
    // with all three recipes added.
    const TmkRun merged =
        RunTmk(ImportWeb(p, {"--base", p.dir.file("empty.tmk"), "-o", p.dir.file("out.tmk"),
                             p.dir.file("recipes.jsonld")}));
    EXPECT_EQ(merged.exitCode, 0) << merged.err;
    EXPECT_EQ(merged.out, "В базу добавлено:  3 рецептов!\n");
    EXPECT_EQ(ReadBytes(p.dir.file("out.tmk")), bytes);
}
