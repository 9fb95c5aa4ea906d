// The web page reader under any input: nothing is thrown, every recipe it gives fits the base
// (names within the editor's limit, lines within a stored string, no zero bytes, no blank at
// either end), and the JSON-LD export of those recipes reads back to them.
#include "base/base_file.h"
#include "text/cp1251.h"
#include "webimport/recipe_page.h"
#include "webimport/schema_export.h"

#include <cstdint>
#include <cstdlib>

using namespace timyanka;

namespace {

void Require(bool ok) {
    if (!ok) {
        std::abort();
    }
}

// A small vocabulary without duplicate names, so that every code its export names comes
// back.
classification::Classification Vocabulary() {
    classification::Classification c;
    const char* cuisines[] = {" Все", "Абхазская", "Русская", "Украинская"};
    for (int i = 0; i < 4; ++i) {
        c.Nationals[static_cast<std::size_t>(i)] = {i + 1, text::Cp1251Literal(cuisines[i]), 0, {}};
    }
    c.NationalCount = 4;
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

void RequireStorable(std::string_view s, std::size_t limit) {
    Require(s.size() <= limit);
    Require(s.find('\0') == std::string::npos);
    Require(s.empty() || (s.front() != ' ' && s.back() != ' '));
}

base::LineBlock WithoutEmptyLines(const base::LineBlock& lines) {
    base::LineBlock out;
    for (const std::string_view l : lines) {
        if (!l.empty()) {
            out.push_back(l);
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const classification::Classification vocabulary = Vocabulary();
    const std::string_view page(reinterpret_cast<const char*>(data), size);
    const webimport::PageResult r =
        webimport::ReadRecipePage(page, "https://x.example/r", vocabulary);
    Require((r.status == webimport::PageStatus::Ok) == !r.recipes.empty());
    std::vector<base::TRecept> recepts;
    for (const webimport::ImportedRecipe& imported : r.recipes) {
        const base::TRecept& recept = imported.recept;
        RequireStorable(recept.Name, webimport::kMaxNameChars);
        for (const std::string_view line : recept.Ingridient) {
            RequireStorable(line, base::kMaxStoredString);
            Require(!line.empty());
        }
        for (const std::string_view line : recept.Text) {
            RequireStorable(line, base::kMaxStoredString);
        }
        Require(imported.replaced >= 0 && imported.dropped >= 0);
        recepts.push_back(recept);
    }
    if (recepts.empty()) {
        return 0;
    }
    // The export leaves empty lines out; everything else comes back as it was.
    const std::string json = webimport::ExportSchemaOrg(recepts, vocabulary);
    const webimport::PageResult back = webimport::ReadRecipePage(json, "", vocabulary);
    Require(back.recipes.size() == recepts.size());
    for (std::size_t i = 0; i < recepts.size(); ++i) {
        base::TRecept want = recepts[i];
        want.Text = WithoutEmptyLines(want.Text);
        Require(back.recipes[i].recept.SameStoredFields(want));
        Require(back.recipes[i].replaced == 0 && back.recipes[i].dropped == 0);
    }
    return 0;
}
