// The page's cuisine, category and keywords matched against the vocabularies: what matched
// is reported, the add dialog's defaults fill the rest.
#include "webimport/recipe_page.h"

#include "vocabulary.h"

#include <gtest/gtest.h>

#include <optional>

namespace timyanka::testing {
namespace {

using webimport::ReadRecipePage;

// members is inserted after the ingredient list, so it is empty or begins with a comma. The
// optionals are what matched (nullopt when nothing did); osoboe is the recipe's feature code, with
// no optional.
struct ClassifyCase {
    const char* title;
    const char* members; // JSON members added to a recipe
    std::optional<int32_t> national;
    std::optional<int32_t> klass;
    std::optional<int32_t> podClass;
    int32_t osoboe;
};

// Prints only the title, so a failing parameter shows its case's name.
std::ostream& operator<<(std::ostream& os, const ClassifyCase& c) {
    return os << c.title;
}

class ClassifyTest : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(ClassifyTest, MatchesTheVocabularies) {
    const ClassifyCase& c = GetParam();
    // The name and ingredient are fixed so that the page always yields one recipe; only c.members
    // varies between cases.
    const std::string page =
        std::string(R"({"@type":"Recipe","name":"Блюдо","recipeIngredient":["Вода"])") + c.members +
        "}";
    const webimport::PageResult r = ReadRecipePage(page, "", WebVocabulary());
    ASSERT_EQ(r.recipes.size(), 1u);
    const webimport::ImportedRecipe& got = r.recipes[0];
    // The matched values must agree exactly. The recipe fields then take the dialog's defaults
    // where nothing matched: kAbkhazian, class 1, sub-class -1. For example, "ClassByDetailName"
    // gives class 6, PodClass -1 and National kAbkhazian.
    EXPECT_EQ(got.national, c.national);
    EXPECT_EQ(got.klass, c.klass);
    EXPECT_EQ(got.podClass, c.podClass);
    EXPECT_EQ(got.recept.National, c.national.value_or(kAbkhazian));
    EXPECT_EQ(got.recept.Class, c.klass.value_or(1));
    EXPECT_EQ(got.recept.PodClass, c.podClass.value_or(-1));
    EXPECT_EQ(got.recept.Osoboe, c.osoboe);
}

// Keywords feed class and feature, but a feature word in recipeCategory ("Постное") sets nothing.
// In "ClassFromKeywords", "ужин" matches nothing and "десерты" gives class 10.
const ClassifyCase kCases[] = {
    {"NothingGiven", "", std::nullopt, std::nullopt, std::nullopt, kNoFeature},
    {"CuisineWithWordKitchen", R"(,"recipeCuisine":"Русская кухня")", kRussian, std::nullopt,
     std::nullopt, kNoFeature},
    {"CuisineInCapitals", R"(,"recipeCuisine":"ИТАЛЬЯНСКАЯ")", kItalian, std::nullopt, std::nullopt,
     kNoFeature},
    // "Русская" is in the list twice (codes 5 and 7): the first wins.
    {"CuisineListFirstKnown", R"(,"recipeCuisine":["Японская","русская КУХНЯ"])", kRussian,
     std::nullopt, std::nullopt, kNoFeature},
    {"PseudoCuisineIsNoCuisine", R"(,"recipeCuisine":"Все")", std::nullopt, std::nullopt,
     std::nullopt, kNoFeature},
    {"ClassByDetailName", R"(,"recipeCategory":"Основные блюда")", std::nullopt, 6, std::nullopt,
     kNoFeature},
    {"ClassAndSubClass", R"(,"recipeCategory":["Супы","щи"])", std::nullopt, 4, 4, kNoFeature},
    {"SubClassGivesItsClass", R"(,"recipeCategory":"Солянки")", std::nullopt, 4, 5, kNoFeature},
    // "Мясные" is a sub-class of salads and of snacks: the class named decides.
    {"SubClassOfTheNamedClass", R"(,"recipeCategory":"Мясные, Закуски")", std::nullopt, 5, 4,
     kNoFeature},
    {"SubClassOfAnotherClassIgnored", R"(,"recipeCategory":"Супы, Овощные")", std::nullopt, 4,
     std::nullopt, kNoFeature},
    {"PseudoSubClassIsNoSubClass", R"(,"recipeCategory":["Супы","Другие"])", std::nullopt, 4,
     std::nullopt, kNoFeature},
    {"ClassFromKeywords", R"(,"keywords":"ужин, десерты")", std::nullopt, 10, std::nullopt,
     kNoFeature},
    {"FeatureFromKeywords", R"(,"keywords":["ДЕТСКОЕ"])", std::nullopt, std::nullopt, std::nullopt,
     kForChildren},
    {"FeatureNotFromCategory", R"(,"recipeCategory":"Постное")", std::nullopt, std::nullopt,
     std::nullopt, kNoFeature},
    {"EverythingAtOnce",
     R"(,"recipeCuisine":"Грузинская кухня","recipeCategory":"Соусы",)"
     R"("keywords":"ткемали, Горячие соусы, постное")",
     kGeorgian, 12, 4, kLenten},
};

// Titles become test names, so each must be a unique identifier.
INSTANTIATE_TEST_SUITE_P(Vocabulary, ClassifyTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ClassifyCase>& info) {
                             return std::string(info.param.title);
                         });

// A vocabulary that was never loaded: the defaults are the empty tables' entries.
TEST(ClassifyDefaultsTest, EmptyVocabularyGivesItsEntries) {
    // A default-constructed Classification stands for a vocabulary never loaded. Even so, "Супы"
    // must still give class 4, while "Русская" gives no cuisine.
    const classification::Classification empty;
    const webimport::PageResult r = ReadRecipePage(
        R"({"@type":"Recipe","name":"Чай","recipeCuisine":"Русская","recipeCategory":"Супы"})", "",
        empty);
    ASSERT_EQ(r.recipes.size(), 1u);
    EXPECT_EQ(r.recipes[0].national, std::nullopt);
    // Here the defaults come from entry 1 of the empty tables rather than from constants such as
    // kAbkhazian, so Nationals and Osobye must hold at least two entries unloaded.
    EXPECT_EQ(r.recipes[0].recept.National, empty.Nationals[1].Code);
    EXPECT_EQ(r.recipes[0].recept.Class, 4);
    EXPECT_EQ(r.recipes[0].recept.PodClass, -1);
    EXPECT_EQ(r.recipes[0].recept.Osoboe, empty.Osobye[1].Code);
}

} // namespace
} // namespace timyanka::testing
