// The vocabularies the web import tests match against: a few cuisines, features and
// sub-classes written as flags files (UTF-8 here, Windows-1251 on disk) and read by the
// program's own loader. The first real entries are not the defaults' neighbours, so that a
// match and the add dialog's default differ.
#pragma once

#include "classification/classification.h"

#include "../core/test_util.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace timyanka::testing {

// Codes of the test vocabularies.
inline constexpr int32_t kAbkhazian = 2; // the default: the second entry
inline constexpr int32_t kGeorgian = 3;
inline constexpr int32_t kItalian = 4;
inline constexpr int32_t kRussian = 5;
inline constexpr int32_t kUkrainian = 6;
inline constexpr int32_t kNoFeature = 2; // "Без особенностей", the default
inline constexpr int32_t kLenten = 3;
inline constexpr int32_t kForChildren = 4;

inline std::map<std::string, std::string> WebFlags() {
    std::map<std::string, std::string> f;
    f["cuisine.txt"] = "  1  Все\n  2 Абхазская\n  3 Грузинская\n  4 Итальянская\n"
                       "  5 Русская\n  6 Украинская\n  7 Русская";
    f["special.txt"] = "    1  Все\n    2 Без особенностей\n    3 Постное\n    4 Детское";
    for (const classification::SubClassFile& s : classification::SubClassFiles()) {
        f[s.fileName] = "    2  Все\n    1  Другие";
    }
    f["soup.txt"] = "    2  Все\n    1  Другие\n    3 Борщи\n    4 Щи\n    5 Солянки";
    f["salad.txt"] = "    2  Все\n    1  Другие\n    3 Овощные\n    4 Мясные";
    f["snacks.txt"] = "    2  Все\n    1  Другие\n    3 Рыбные\n    4 Мясные";
    f["sauce.txt"] = "    2  Все\n    1  Другие\n    3 Холодные соусы\n    4 Горячие соусы";
    return f;
}

inline classification::Classification LoadWebVocabulary() {
    const TempDir dir;
    for (const auto& [name, utf8] : WebFlags()) {
        WriteBytes(dir.file(name), W(utf8.c_str()));
    }
    classification::Classification c;
    const classification::ClassificationResult r =
        classification::LoadClassification(c, dir.path().string());
    EXPECT_EQ(r.status, classification::ClassificationStatus::Ok);
    return c;
}

// One vocabulary for the whole test program: it is only read.
inline const classification::Classification& WebVocabulary() {
    static const classification::Classification c = LoadWebVocabulary();
    return c;
}

} // namespace timyanka::testing
