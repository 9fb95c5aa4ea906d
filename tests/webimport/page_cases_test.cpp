// Whole pages in the shapes recipe sites publish, each read to its recipes: every line,
// every code and the counts of replaced and dropped characters.
#include "webimport/recipe_page.h"

#include "recipe_expect.h"
#include "vocabulary.h"

#include <gtest/gtest.h>

namespace timyanka::testing {
namespace {

using webimport::ReadRecipePage;

struct PageCase {
    const char* file;
    std::string pageUrl;
    std::vector<ExpectedRecipe> recipes;
};

std::ostream& operator<<(std::ostream& os, const PageCase& c) {
    return os << c.file;
}

class PageCaseTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageCaseTest, ReadsEveryRecipeLineByLine) {
    const PageCase& c = GetParam();
    const std::string page = PageFile(c.file);
    ExpectRecipes(ReadRecipePage(page, c.pageUrl, WebVocabulary()), c.recipes);
}

const PageCase kPages[] = {
    // JSON-LD in a graph beside the site's other objects; an @type list; sections of
    // steps; a step with a name only; the recipe's own address wins over the page's.
    {"graph_site.html",
     "https://povar.example/borsch/?utm=feed",
     {{"Борщ с пампушками",
       {"Свёкла — 2 шт.", "Капуста — 300 г", "Картофель — 3 шт."},
       {"Бульон", "Залить мясо водой и варить 1 час.", "Снять пену.", "Заправка",
        "Обжарить свёклу с морковью.", "Добавить заправку в бульон.", "", "Порций: 6",
        "Время: 1 ч 20 мин", "Источник: https://povar.example/borsch/"},
       kUkrainian,
       4,
       3,
       kLenten}}},
    // The steps as one text with <p>, <br>, <li> and line breaks; entities; the page's
    // address as the source; preparation and cooking time added up; a cuisine list whose
    // first entry is unknown; a category that is no class.
    {"string_instructions.html",
     "https://bliny.example/recept/1",
     {{"Блины на молоке",
       {"Молоко – 500 мл", "Мука — 1 1/2 стакана", "Яйца 2 шт.", "Соль & сахар"},
       {"Смешать яйца с сахаром.", "Влить молоко,", "всыпать муку.", "Жарить на сковороде.",
        "Подавать", "со сметаной", "", "Порций: 4", "Время: 1 ч",
        "Источник: https://bliny.example/recept/1"},
       kRussian,
       1,
       -1,
       kNoFeature,
       1,
       0}}},
    // Microdata only: meta content, time datetime, link href, nested steps and a section,
    // markup inside values, a nested Person whose name is not the recipe's.
    {"microdata.html",
     "",
     {{"Салат «Оливье»",
       {"Картофель — 4 шт.", "Колбаса варёная — 300 г", "Горошек зелёный — 1 банка"},
       {"Отварить картофель и морковь.", "Сборка", "Нарезать всё кубиками.",
        "Заправить майонезом & посолить.", "", "Порций: 8 порций", "Время: 40 мин",
        "Источник: https://salat.example/olivie"},
       kRussian,
       3,
       4,
       kNoFeature}}},
    // Two recipes nested in a list of another type; a sub-class alone gives its class; the
    // class table's spelling of a class; a feature among the keywords.
    {"two_recipes.html",
     "",
     {{"Соус тартар",
       {"Майонез — 200 г", "Огурец маринованный — 1 шт."},
       {"Огурец мелко порубить.", "Смешать с майонезом."},
       kAbkhazian,
       12,
       3,
       kNoFeature},
      {"Морс клюквенный",
       {"Клюква — 300 г", "Вода — 2 л"},
       {"Размять ягоды.", "Залить водой и довести до кипения."},
       kAbkhazian,
       13,
       -1,
       kForChildren}}},
    // Characters Windows-1251 lacks: ½ ¼ × ⁄ ⅔ − ‑ and two spaces replaced (9), a cake
    // and a check mark dropped (2); « » — № … – ° kept.
    {"typography.html",
     "",
     {{"Торт «Наполеон» — № 1…",
       {"Масло сливочное – 1/2 пачки", "Мука — 2 1/4 стакана", "Форма 20x30 см", "Сахар 100 г",
        "Соль по вкусу", "Ванилин 1/3 ч. л.", "Сок лимона 2/3 ст.", "Крем по вкусу"},
       {"Охладить до -18 °C.", "Выпекать 20-25 минут.", "Готово"},
       kAbkhazian,
       1,
       -1,
       kNoFeature,
       9,
       2}}},
    // A saved JSON-LD file: the page is the JSON document itself.
    {"saved.json",
     "",
     {{"Каша гречневая",
       {"Гречка — 1 стакан", "Вода — 2 стакана"},
       {"Промыть крупу.", "Варить 20 минут."},
       kRussian,
       1,
       -1,
       kLenten}}},
    // Articles, breadcrumbs, a Person and a look-alike type: no recipe.
    {"no_recipe.html", "https://news.example/", {}},
};

INSTANTIATE_TEST_SUITE_P(Pages, PageCaseTest, ::testing::ValuesIn(kPages));

} // namespace
} // namespace timyanka::testing
