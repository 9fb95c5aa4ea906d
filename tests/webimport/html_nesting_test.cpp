// The scan that keeps pages nesting deeper than any real one away from the HTML parser,
// whose time grows with the nesting: what it lets through and what it stops.
#include "webimport/html_nesting.h"
#include "webimport/recipe_page.h"

#include "vocabulary.h"

#include <gtest/gtest.h>

namespace timyanka::webimport {
namespace {

constexpr std::size_t kBound = 100;

std::string Times(const std::string& s, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

struct NestingCase {
    const char* title;
    std::string html;
    bool within;
};

std::ostream& operator<<(std::ostream& os, const NestingCase& c) {
    return os << c.title;
}

class NestingTest : public ::testing::TestWithParam<NestingCase> {};

TEST_P(NestingTest, TellsDeepPagesApart) {
    EXPECT_EQ(NestingWithinBound(GetParam().html, kBound), GetParam().within);
}

const NestingCase kNesting[] = {
    {"OpenDivsToTheBound", Times("<div>", kBound), true},
    {"OpenDivsPastTheBound", Times("<div>", kBound + 1), false},
    {"ClosedDivsAnyNumber", Times("<div class=\"a>b\"><span>x</span></div>", 10 * kBound), true},
    {"SelfClosedDivsStayOpen", Times("<DIV/>", kBound + 1), false},
    {"EndTagsOfOtherNamesCloseNothing", Times("<div></x>", kBound + 1), false},
    {"VoidElements", Times("<p>a<br><img src=x><input><meta name=y>", 10 * kBound), true},
    {"SiblingsCloseUnclosedOnes", "<ul>" + Times("<li>a<p>b", 10 * kBound) + "</ul>", true},
    {"TagsInScriptAreText", "<script>" + Times("<div>", 10 * kBound) + "</SCRIPT><p>", true},
    {"TagsInCommentsAreText", "<!--" + Times("<div>", 10 * kBound) + "-->", true},
    {"TagsInQuotedValuesAreText", Times("<a title='<div><div>'>x</a>", 10 * kBound), true},
    {"EndTagClosesOpenChildren", Times("<div><b><i><span>x</div>", 10 * kBound), true},
    {"UnclosedInlineElementsAddUp", Times("<b>", kBound + 1), false},
    {"TextWithLessThan", Times("a < b <= c <3 <", 10 * kBound), true},
    {"UnterminatedTag", "<div title=\"" + Times("<div>", 10 * kBound), true},
};

INSTANTIATE_TEST_SUITE_P(Pages, NestingTest, ::testing::ValuesIn(kNesting),
                         [](const ::testing::TestParamInfo<NestingCase>& info) {
                             return std::string(info.param.title);
                         });

// The parser would need hours for this page; it is not parsed and gives no recipe, though a
// real recipe follows the nesting.
TEST(DeepPageTest, PageNestingPastTheBoundIsNotParsed) {
    const std::string recipe =
        R"(<script type="application/ld+json">{"@type":"Recipe","name":"Чай"}</script>)";
    const std::string deep = "<html><body>" + Times("<div>", 200000) + recipe;
    EXPECT_EQ(ReadRecipePage(deep, "", testing::WebVocabulary()).status, PageStatus::NoRecipe);
    const std::string shallow = "<html><body>" + Times("<div>x</div>", 200000) + recipe;
    EXPECT_EQ(ReadRecipePage(shallow, "", testing::WebVocabulary()).status, PageStatus::Ok);
}

} // namespace
} // namespace timyanka::webimport
