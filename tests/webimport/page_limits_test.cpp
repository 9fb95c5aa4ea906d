// Pages at the edges: blocks that do not parse or nest too deep beside good ones, the size
// limit, names and lines too long for the base, the lines after the steps, bytes that are
// not UTF-8, a recipe published twice.
#include "webimport/recipe_page.h"

#include "recipe_expect.h"
#include "vocabulary.h"

#include <gtest/gtest.h>

namespace timyanka::testing {
namespace {

using webimport::kMaxJsonDepth;
using webimport::kMaxPageBytes;
using webimport::PageStatus;
using webimport::ReadRecipePage;

// A page with each text as a JSON-LD block of its own.
std::string HtmlPage(const std::vector<std::string>& blocks) {
    std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\">\n";
    for (const std::string& b : blocks) {
        page += "<script type=\"application/ld+json\">" + b + "</script>\n";
    }
    return page + "</head><body><p>Текст</p></body></html>\n";
}

// A small recipe object with the given members added.
std::string Recipe(const std::string& name, const std::string& more = "") {
    return R"({"@type":"Recipe","name":")" + name +
           R"(","recipeIngredient":["Вода"],"recipeInstructions":["Вскипятить."])" + more + "}";
}

ExpectedRecipe Plain(const std::string& name, std::vector<std::string> text = {"Вскипятить."}) {
    return {name, {"Вода"}, std::move(text), kAbkhazian, 1, -1, kNoFeature};
}

// `levels` lists around a Recipe object without lists of its own: the object is level
// levels + 1 of the block.
std::string Nested(int levels, const std::string& name) {
    return std::string(static_cast<std::size_t>(levels), '[') + R"({"@type":"Recipe","name":")" +
           name + R"(","recipeIngredient":"Вода","recipeInstructions":"Вскипятить."})" +
           std::string(static_cast<std::size_t>(levels), ']');
}

struct LimitCase {
    const char* title;
    std::string page;
    std::string pageUrl;
    std::vector<ExpectedRecipe> recipes;
};

std::ostream& operator<<(std::ostream& os, const LimitCase& c) {
    return os << c.title;
}

class PageLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(PageLimitTest, ReadsWhatThePageAllows) {
    const LimitCase& c = GetParam();
    ExpectRecipes(ReadRecipePage(c.page, c.pageUrl, WebVocabulary()), c.recipes);
}

std::string Words(const std::string& word, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        s += (i > 0 ? " " : "") + word;
    }
    return s;
}

// The Cyrillic letter а (one byte in Windows-1251), `n` times.
std::string A(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += "а";
    }
    return s;
}

const LimitCase kLimits[] = {
    {"BrokenBlockBesideGoodOne",
     HtmlPage(
         {R"({"@type":"Recipe","name":"Сломанный","recipeIngredient":["Вода")", Recipe("Каша")}),
     "",
     {Plain("Каша")}},
    {"NotJsonAtAll", HtmlPage({"var recipe = {name: 'Щи'};", Recipe("Щи")}), "", {Plain("Щи")}},
    {"NestedToTheLimit",
     HtmlPage({Nested(kMaxJsonDepth - 1, "Глубокий")}),
     "",
     {Plain("Глубокий")}},
    {"NestedBeyondTheLimitBesideGoodBlock",
     HtmlPage({Nested(kMaxJsonDepth, "Слишком глубокий"), Recipe("Мелкий")}),
     "",
     {Plain("Мелкий")}},
    {"MillionBracketsBesideGoodBlock",
     HtmlPage({std::string(1000000, '['), Recipe("Простой")}),
     "",
     {Plain("Простой")}},
    {"NameCutAtBlank",
     HtmlPage({Recipe(Words("абвгд", 40))}),
     "",
     {Plain(Words("абвгд", 33))}}, // 197 characters: the next blank is at 203
    {"NameWithoutBlankCutAtLimit", HtmlPage({Recipe(A(250))}), "", {Plain(A(200))}},
    {"LongStepSplitAtLastBlank",
     HtmlPage({R"({"@type":"Recipe","name":"Суп","recipeInstructions":[")" + A(200) + " " + A(54) +
               " " + A(44) + R"("]})"}),
     "",
     {{"Суп", {}, {A(200) + " " + A(54), A(44)}, kAbkhazian, 1, -1, kNoFeature}}},
    {"LongStepWithoutBlankCutAt255",
     HtmlPage({R"({"@type":"Recipe","name":"Суп","recipeInstructions":")" + A(300) + R"("})"}),
     "",
     {{"Суп", {}, {A(255), A(45)}, kAbkhazian, 1, -1, kNoFeature}}},
    {"TotalTimeInHours",
     HtmlPage({Recipe("Холодец", R"(,"totalTime":"PT2H","prepTime":"PT5M")")}),
     "",
     {Plain("Холодец", {"Вскипятить.", "", "Время: 2 ч"})}},
    {"PreparationAndCookingAddedUp",
     HtmlPage({Recipe("Рагу", R"(,"prepTime":"PT10M","cookTime":"PT30M")")}),
     "",
     {Plain("Рагу", {"Вскипятить.", "", "Время: 40 мин"})}},
    {"CookingTimeAlone",
     HtmlPage({Recipe("Плов", R"(,"cookTime":"PT1H5M","totalTime":"soon")")}),
     "",
     {Plain("Плов", {"Вскипятить.", "", "Время: 1 ч 5 мин"})}},
    {"YieldNumberAndPageAddress",
     HtmlPage({Recipe("Компот", R"(,"recipeYield":12)")}),
     "https://kompot.example/r?id=1&x=2",
     {Plain("Компот",
            {"Вскипятить.", "", "Порций: 12", "Источник: https://kompot.example/r?id=1&x=2"})}},
    {"FirstYieldOfListAndOwnAddress",
     HtmlPage({Recipe("Кисель", R"(,"recipeYield":["4 порции","4"],"url":"https://k.example/")")}),
     "https://other.example/",
     {Plain("Кисель", {"Вскипятить.", "", "Порций: 4 порции", "Источник: https://k.example/"})}},
    {"NoDetailsNoEmptyLine", HtmlPage({Recipe("Чай")}), "", {Plain("Чай")}},
    {"DescriptionNotTaken",
     HtmlPage({Recipe("Морс", R"(,"description":"Вкусный морс.")")}),
     "",
     {Plain("Морс")}},
    {"EmptyRecipeIsNoRecipe",
     HtmlPage({R"({"@type":"Recipe","name":" ","url":"https://x/"})"}),
     "",
     {}},
    {"SameRecipeAsJsonLdAndMicrodataOnce",
     HtmlPage({Recipe("Чай", R"(,"recipeYield":"2")")}) +
         R"(<div itemscope itemtype="https://schema.org/Recipe"><h2 itemprop="name">Чай</h2>)"
         R"(<span itemprop="recipeIngredient">Вода</span>)"
         R"(<p itemprop="recipeInstructions">Вскипятить.</p></div>)",
     "",
     {Plain("Чай", {"Вскипятить.", "", "Порций: 2"})}},
    {"SameNameOtherStepsBothKept",
     HtmlPage({Recipe("Чай"), R"({"@type":"Recipe","name":"Чай","recipeIngredient":["Вода"],)"
                              R"("recipeInstructions":["Заварить."]})"}),
     "",
     {Plain("Чай"), Plain("Чай", {"Заварить."})}},
    {"JsonDocumentWithByteOrderMark", "\xEF\xBB\xBF  " + Recipe("Кофе"), "", {Plain("Кофе")}},
    // Windows-1251 bytes of "Борщ" are no UTF-8: each of the four is dropped and counted.
    {"BytesThatAreNotUtf8",
     HtmlPage({Recipe("\xC1\xEE\xF0\xF9 soup")}),
     "",
     {{"soup", {"Вода"}, {"Вскипятить."}, kAbkhazian, 1, -1, kNoFeature, 0, 4}}},
    {"JsonDocumentNotUtf8",
     Recipe("\xC1\xEE\xF0\xF9 soup"),
     "",
     {{"soup", {"Вода"}, {"Вскипятить."}, kAbkhazian, 1, -1, kNoFeature, 0, 4}}},
};

INSTANTIATE_TEST_SUITE_P(Limits, PageLimitTest, ::testing::ValuesIn(kLimits),
                         [](const ::testing::TestParamInfo<LimitCase>& info) {
                             return std::string(info.param.title);
                         });

// A page of exactly `size` bytes holding one recipe, padded with blanks in its body.
std::string PageOfSize(std::size_t size) {
    std::string page = HtmlPage({Recipe("Квас")});
    page.insert(page.find("</body>"), size - page.size(), ' ');
    return page;
}

TEST(PageSizeTest, PageAtTheLimitIsRead) {
    const std::string page = PageOfSize(kMaxPageBytes);
    ASSERT_EQ(page.size(), kMaxPageBytes);
    ExpectRecipes(ReadRecipePage(page, "", WebVocabulary()), {Plain("Квас")});
}

TEST(PageSizeTest, PageOverTheLimitIsRefusedUnread) {
    const std::string page = PageOfSize(kMaxPageBytes + 1);
    const webimport::PageResult r = ReadRecipePage(page, "", WebVocabulary());
    EXPECT_EQ(r.status, PageStatus::TooLarge);
    EXPECT_TRUE(r.recipes.empty());
}

// Each property's text holds the text of those nested in it: 300 levels would copy the
// page's 100 KB 300 times. What microdata gives stays within four times the page.
TEST(PageBudgetTest, NestedPropertiesDoNotMultiplyThePage) {
    std::string page =
        R"(<div itemscope itemtype="https://schema.org/Recipe"><b itemprop="name">Суп</b>)";
    for (int i = 0; i < 300; ++i) {
        page += R"(<div itemprop="recipeInstructions">)";
    }
    page += Words("Варить", 15000);
    const webimport::PageResult r = ReadRecipePage(page, "", WebVocabulary());
    ASSERT_EQ(r.recipes.size(), 1u);
    std::size_t bytes = 0;
    for (const std::string_view line : r.recipes[0].recept.Text) {
        bytes += line.size();
    }
    EXPECT_GT(bytes, 100000u); // the text is there, once at least
    EXPECT_LE(bytes, 4 * page.size() + 4096);
}

TEST(PageMessageTest, EachStatusHasItsMessage) {
    EXPECT_EQ(webimport::PageMessage(PageStatus::Ok), "");
    EXPECT_EQ(webimport::PageMessage(PageStatus::NoRecipe), "На странице не найден рецепт.");
    EXPECT_EQ(webimport::PageMessage(PageStatus::TooLarge),
              "Страница больше 10 МБ: рецепт не читается.");
}

} // namespace
} // namespace timyanka::testing
