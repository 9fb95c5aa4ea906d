// Reading a large recipe page: a generated 2 MB page of JSON-LD and microdata recipes with
// long texts, markup and entities in them, as a recipe collection page of a site would be;
// against the HTML parser's build of the same page alone, which the import cannot skip.
#include "bench/register.h"
#include "classification/classification.h"
#include "text/cp1251.h"
#include "webimport/html_tree.h"
#include "webimport/recipe_page.h"

#include <string>

namespace timyanka::bench {
namespace {

// Recipes are appended until the page reaches this size, so it ends at or just past 2 MiB,
// overshooting by at most one recipe block plus the closing tags.
constexpr std::size_t kPageBytes = 2 * 1024 * 1024;

// The pool from which Sentence draws; some entries hold HTML entities and a multi-byte fraction
// sign, so the generated text carries both.
const char* const kWords[] = {"Нарезать",    "мелко",    "лук",         "и",      "морковь,",
                              "обжарить",    "на",       "среднем",     "огне",   "до",
                              "золотистого", "цвета",    "добавить",    "томаты", "&nbsp;—",
                              "посолить",    "&quot;по", "вкусу&quot;", "½",      "стакана"};

// A sentence of `words` words, the same for the same seed.
std::string Sentence(unsigned seed, int words) {
    std::string s;
    for (int i = 0; i < words; ++i) {
        // A linear congruential step that wraps modulo 2^32 in unsigned arithmetic. The word is
        // picked from the bits above 16 because the low bits of such a generator repeat quickly.
        // The result is index (seed >> 16) % 20.
        seed = seed * 1103515245u + 12345u;
        if (i > 0) {
            s += ' ';
        }
        s += kWords[(seed >> 16) % std::size(kWords)];
    }
    s += '.';
    return s;
}

// Both the name and the url carry n, so every recipe differs. It has 12 four-word ingredients and
// 10 thirty-word steps, and the seeds come from n alone, so each run builds the same page.
std::string JsonLdRecipe(int n) {
    std::string r = R"({"@context":"https://schema.org","@type":"Recipe","name":"Рагу овощное №)";
    r += std::to_string(n);
    r += R"(","recipeCuisine":"Русская кухня","recipeCategory":["Супы","Борщи"],)"
         R"("keywords":"ужин, постное","recipeYield":"4","totalTime":"PT1H20M",)"
         R"("url":"https://recepty.example/ragu-)";
    r += std::to_string(n);
    r += R"(","recipeIngredient":[)";
    for (int i = 0; i < 12; ++i) {
        r += i > 0 ? ",\"" : "\"";
        r += Sentence(static_cast<unsigned>(n * 31 + i), 4);
        r += '"';
    }
    r += R"(],"recipeInstructions":[)";
    for (int i = 0; i < 10; ++i) {
        r += i > 0 ? "," : "";
        r += R"({"@type":"HowToStep","text":")";
        r += Sentence(static_cast<unsigned>(n * 17 + i), 30);
        // Steps 0, 3, 6 and 9 get a <br> and a second ten-word sentence, which puts markup inside
        // the JSON string text.
        if (i % 3 == 0) {
            r += "<br>";
            r += Sentence(static_cast<unsigned>(n + i), 10);
        }
        r += "\"}";
    }
    r += "]}";
    return r;
}

// Has the same shape as the JSON-LD recipe, with each step as a nested HowToStep item. The seed
// multipliers (13 and 7) differ from the JSON-LD ones (31 and 17), so its sentences differ too.
std::string MicrodataRecipe(int n) {
    std::string r = R"(<div class="recipe" itemscope itemtype="http://schema.org/Recipe">)"
                    R"(<h2 itemprop="name">Пирог с капустой №)";
    r += std::to_string(n);
    r += R"(</h2><meta itemprop="recipeCuisine" content="Русская">)"
         R"(<span itemprop="recipeCategory">Мучные блюда</span>)"
         R"(<time itemprop="totalTime" datetime="PT50M">50 минут</time><ul>)";
    for (int i = 0; i < 12; ++i) {
        r += R"(<li itemprop="recipeIngredient">)";
        r += Sentence(static_cast<unsigned>(n * 13 + i), 4);
        r += "</li>";
    }
    r += "</ul><ol>";
    for (int i = 0; i < 10; ++i) {
        r +=
            R"(<li itemprop="recipeInstructions" itemscope itemtype="http://schema.org/HowToStep">)"
            R"(<p itemprop="text">)";
        r += Sentence(static_cast<unsigned>(n * 7 + i), 30);
        r += "</p></li>";
    }
    r += "</ol></div>\n";
    return r;
}

std::string GeneratePage() {
    std::string page = "<!DOCTYPE html><html lang=\"ru\"><head><meta charset=\"utf-8\">"
                       "<title>Сборник рецептов</title></head><body>\n";
    // The size check comes before each recipe. Even n adds a JSON-LD script block, and odd n adds
    // an article of microdata followed by a forty-word comment paragraph, so the two forms
    // alternate.
    for (int n = 0; page.size() < kPageBytes; ++n) {
        if (n % 2 == 0) {
            page += "<script type=\"application/ld+json\">";
            page += JsonLdRecipe(n);
            page += "</script>\n";
        } else {
            page += "<article>";
            page += MicrodataRecipe(n);
            page += "<p>Комментарии: ";
            page += Sentence(static_cast<unsigned>(n), 40);
            page += "</p></article>\n";
        }
    }
    page += "</body></html>\n";
    return page;
}

// Has five cuisines and three features with ids i + 1, plus three subclasses under the class at
// index 4 with ids 2, 1 and 3. All names are converted to Windows-1251 by Cp1251Literal.
classification::Classification Vocabulary() {
    classification::Classification c;
    const char* cuisines[] = {" Все", "Абхазская", "Грузинская", "Русская", "Украинская"};
    for (int i = 0; i < 5; ++i) {
        c.Nationals[static_cast<std::size_t>(i)] = {i + 1, text::Cp1251Literal(cuisines[i]), 0, {}};
    }
    c.NationalCount = 5;
    const char* features[] = {" Все", "Без особенностей", "Постное"};
    for (int i = 0; i < 3; ++i) {
        c.Osobye[static_cast<std::size_t>(i)] = {i + 1, text::Cp1251Literal(features[i])};
    }
    c.OsoboeCount = 3;
    auto& soup = c.Classes[4];
    soup.PodClass[0] = {2, text::Cp1251Literal(" Все")};
    soup.PodClass[1] = {1, text::Cp1251Literal(" Другие")};
    soup.PodClass[2] = {3, text::Cp1251Literal("Борщи")};
    soup.PodCount = 3;
    return c;
}

void ReadRecipePage(benchmark::State& state) {
    // The page and vocabulary are built before the loop, so only ReadRecipePage is timed. recipes
    // keeps the count from the last iteration.
    const std::string page = GeneratePage();
    const classification::Classification vocabulary = Vocabulary();
    std::size_t recipes = 0;
    for (auto _ : state) {
        const webimport::PageResult r =
            webimport::ReadRecipePage(page, "https://recepty.example/sbornik", vocabulary);
        recipes = r.recipes.size();
        benchmark::DoNotOptimize(r.recipes.data());
    }
    state.counters["recipes"] = static_cast<double>(recipes);
    // Integer division, so the page size in kilobytes is rounded down.
    state.counters["page_kb"] = static_cast<double>(page.size() / 1024);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}

// Builds only the HTML tree of the same page. ReadRecipePage's time minus this one is roughly the
// cost of the recipe extraction.
void ParseOnly(benchmark::State& state) {
    const std::string page = GeneratePage();
    for (auto _ : state) {
        const webimport::HtmlTree tree = webimport::HtmlTree::Document(page);
        benchmark::DoNotOptimize(&tree.Root());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}

} // namespace

// The page is generated here, so the workbench is not used. Both benchmarks report wall-clock time
// in milliseconds.
void RegisterWebImportBenchmarks(Workbench&) {
    benchmark::RegisterBenchmark("WebImport/ReadRecipePage", ReadRecipePage)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("WebImport/Baseline/GumboParse", ParseOnly)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace timyanka::bench
