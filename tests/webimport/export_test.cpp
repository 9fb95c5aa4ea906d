// The JSON-LD export: its exact text, and the import reading it back to the same recipes,
// on its own and inside a page.
#include "webimport/recipe_page.h"
#include "webimport/schema_export.h"

#include "recipe_expect.h"
#include "vocabulary.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace timyanka::testing {
namespace {

using webimport::ExportSchemaOrg;
using webimport::ReadRecipePage;

// Builds a recipe from UTF-8 literals, with the ingredient and step lists converted through
// ToCp1251 and the four codes stored as given.
base::TRecept Make(const char* name, std::vector<std::string> ingredients,
                   std::vector<std::string> text, int32_t national, int32_t klass, int32_t podClass,
                   int32_t osoboe) {
    base::TRecept r;
    r.Name = W(name);
    r.Ingridient = ToCp1251(ingredients);
    r.Text = ToCp1251(text);
    r.National = national;
    r.Class = klass;
    r.PodClass = podClass;
    r.Osoboe = osoboe;
    return r;
}

// In names and lines, < > and & become entities, while « » and — stay as they are. The empty
// ingredient is dropped. Class 12 with sub-class 3 gives two category names, and kLenten gives
// keywords. In the second recipe, sub-class -1 adds no second category, and empty lists are still
// written as [].
TEST(ExportTest, WritesSchemaOrgRecipesWithMarkupEscaped) {
    const std::vector<base::TRecept> recepts = {
        Make("Соус <Тартар> & «Дижон»", {"Майонез — 200 г", "", "Огурцы <маринованные>"},
             {"Смешать всё."}, kItalian, 12, 3, kLenten),
        // The pseudo entries " Все" name no cuisine and no feature.
        Make("Чай", {}, {}, 1, 1, -1, 1),
    };
    EXPECT_EQ(ExportSchemaOrg(recepts, WebVocabulary()), R"([
  {
    "@context": "https://schema.org",
    "@type": "Recipe",
    "name": "Соус &lt;Тартар&gt; &amp; «Дижон»",
    "recipeIngredient": [
      "Майонез — 200 г",
      "Огурцы &lt;маринованные&gt;"
    ],
    "recipeInstructions": [
      {
        "@type": "HowToStep",
        "text": "Смешать всё."
      }
    ],
    "recipeCuisine": "Итальянская",
    "recipeCategory": [
      "Соусы",
      "Холодные соусы"
    ],
    "keywords": "Постное"
  },
  {
    "@context": "https://schema.org",
    "@type": "Recipe",
    "name": "Чай",
    "recipeIngredient": [],
    "recipeInstructions": [],
    "recipeCategory": [
      "Другой"
    ]
  }
]
)");
}

// With no recipes the output is still an array with the trailing newline.
TEST(ExportTest, NoRecipesIsAnEmptyList) {
    EXPECT_EQ(ExportSchemaOrg({}, WebVocabulary()), "[]\n");
}

// Five recipes with no empty lines, with markup characters and an already-escaped "&amp;" in their
// text, and with sub-class 3 or -1, so every field can survive the round trip.
std::vector<base::TRecept> RoundTripRecepts() {
    return {
        Make("Соус <Тартар> & «Дижон»",
             {"Майонез — 200 г", "Огурцы <маринованные>", "Горчица & хрен > 1 ч. л."},
             {"Смешать всё.", "Подавать к рыбе при t < 10 °C."}, kItalian, 12, 3, kLenten),
        Make("Борщ «Украинский»", {"Свёкла — 2 шт.", "Капуста — 300 г"},
             {"Сварить бульон.", "Заправить &amp; подать."}, kUkrainian, 4, 3, kNoFeature),
        Make("Пицца «Маргарита»", {"Тесто", "Томаты"}, {"Выпекать 10 минут."}, kItalian, 1, -1,
             kForChildren),
        Make("Салат «Летний»", {"Огурцы", "Редис"}, {"Нарезать.", "Посолить."}, kRussian, 3, -1,
             kNoFeature),
        Make("Морс «Ягодный»", {"Клюква"}, {"Размять.", "Залить водой."}, kGeorgian, 13, -1,
             kLenten),
    };
}

// Status and count are asserted first, so indexing want and recipes stays in range. A mismatch
// prints the name, the four codes and both lists in UTF-8. The export must need no replaced or
// dropped characters on import.
void ExpectSameRecipes(const webimport::PageResult& r, const std::vector<base::TRecept>& want) {
    ASSERT_EQ(r.status, webimport::PageStatus::Ok);
    ASSERT_EQ(r.recipes.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        const base::TRecept& got = r.recipes[i].recept;
        EXPECT_TRUE(got.SameStoredFields(want[i]))
            << i << ": " << text::Cp1251ToUtf8(got.Name) << " " << got.National << "/" << got.Class
            << "/" << got.PodClass << "/" << got.Osoboe << " "
            << ::testing::PrintToString(ToUtf8(got.Ingridient))
            << ::testing::PrintToString(ToUtf8(got.Text));
        EXPECT_EQ(r.recipes[i].replaced, 0);
        EXPECT_EQ(r.recipes[i].dropped, 0);
    }
}

TEST(ExportTest, ImportReadsTheExportBackToTheSameRecipes) {
    const std::vector<base::TRecept> recepts = RoundTripRecepts();
    const std::string json = ExportSchemaOrg(recepts, WebVocabulary());
    ExpectSameRecipes(ReadRecipePage(json, "", WebVocabulary()), recepts);
}

// The same export wrapped in an HTML page's ld+json script must read back identically.
TEST(ExportTest, ExportInsideAPageReadsBackToo) {
    const std::vector<base::TRecept> recepts = RoundTripRecepts();
    const std::string page = "<html><head><script type=\"application/ld+json\">\n" +
                             ExportSchemaOrg(recepts, WebVocabulary()) +
                             "</script></head><body></body></html>";
    ExpectSameRecipes(ReadRecipePage(page, "", WebVocabulary()), recepts);
}

TEST(ExportTest, ExportIsValidJsonOfRecipes) {
    const nlohmann::json doc =
        nlohmann::json::parse(ExportSchemaOrg(RoundTripRecepts(), WebVocabulary()));
    ASSERT_TRUE(doc.is_array());
    ASSERT_EQ(doc.size(), 5u);
    EXPECT_EQ(doc[1]["recipeCategory"], nlohmann::json({"Супы", "Борщи"}));
    // An existing "&amp;" has its ampersand escaped again to "&amp;amp;", which is why the import
    // restores the literal "&amp;" unchanged.
    EXPECT_EQ(doc[1]["recipeInstructions"][1]["text"], "Заправить &amp;amp; подать.");
    // Class 1 with sub-class -1 gives the single category "Другой".
    EXPECT_EQ(doc[2]["recipeCategory"], nlohmann::json({"Другой"}));
    EXPECT_EQ(doc[4]["recipeCategory"], nlohmann::json({"Напитки без алкогольные"}));
    EXPECT_EQ(doc[4]["keywords"], "Постное");
}

} // namespace
} // namespace timyanka::testing
