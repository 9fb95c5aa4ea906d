// What a test expects of one imported recipe, written in UTF-8 and compared byte for byte
// with the Windows-1251 recipe; and the reading of the hand-written pages.
#pragma once

#include "webimport/recipe_page.h"

#include "../core/test_util.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace timyanka::testing {

struct ExpectedRecipe {
    std::string name;
    std::vector<std::string> ingredients;
    std::vector<std::string> text;
    int32_t national;
    int32_t klass;
    int32_t podClass;
    int32_t osoboe;
    int32_t replaced = 0;
    int32_t dropped = 0;
};

inline std::vector<std::string> ToCp1251(const std::vector<std::string>& utf8) {
    std::vector<std::string> out;
    for (const std::string& s : utf8) {
        out.push_back(W(s.c_str()));
    }
    return out;
}

// Lines shown readably in a failure message.
inline std::vector<std::string> ToUtf8(const base::LineBlock& cp1251) {
    std::vector<std::string> out;
    for (const std::string_view s : cp1251) {
        out.push_back(text::Cp1251ToUtf8(s));
    }
    return out;
}

inline void ExpectRecipe(const webimport::ImportedRecipe& got, const ExpectedRecipe& want) {
    SCOPED_TRACE(want.name);
    const base::TRecept& r = got.recept;
    EXPECT_EQ(r.Name, W(want.name.c_str())) << text::Cp1251ToUtf8(r.Name);
    EXPECT_EQ(r.Ingridient, ToCp1251(want.ingredients))
        << ::testing::PrintToString(ToUtf8(r.Ingridient));
    EXPECT_EQ(r.Text, ToCp1251(want.text)) << ::testing::PrintToString(ToUtf8(r.Text));
    EXPECT_EQ(r.National, want.national);
    EXPECT_EQ(r.Class, want.klass);
    EXPECT_EQ(r.PodClass, want.podClass);
    EXPECT_EQ(r.Osoboe, want.osoboe);
    EXPECT_EQ(got.replaced, want.replaced);
    EXPECT_EQ(got.dropped, want.dropped);
}

inline void ExpectRecipes(const webimport::PageResult& got,
                          const std::vector<ExpectedRecipe>& want) {
    EXPECT_EQ(got.status,
              want.empty() ? webimport::PageStatus::NoRecipe : webimport::PageStatus::Ok);
    ASSERT_EQ(got.recipes.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        ExpectRecipe(got.recipes[i], want[i]);
    }
}

inline std::string PageFile(const std::string& name) {
    const std::string path = std::string(TIMYANKA_WEBIMPORT_PAGES) + "/" + name;
    std::string bytes = ReadBytes(path);
    EXPECT_FALSE(bytes.empty()) << path;
    return bytes;
}

} // namespace timyanka::testing
