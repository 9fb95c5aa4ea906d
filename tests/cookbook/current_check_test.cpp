// What the commands on the current recipe decide first, and the marked recipes.
#include "cookbook/cookbook.h"
#include "cookbook/current_check.h"
#include "tests/core/test_util.h"

#include <gtest/gtest.h>

namespace timyanka::cookbook {
namespace {

TEST(CurrentCheck, ACommandOnTheCurrentRecipeNeedsAListAndABase) {
    struct Case {
        int32_t spisokCount;
        int32_t receptCount;
        CurrentCheck check;
    };
    const Case cases[] = {
        {0, 0, CurrentCheck::NothingListed},
        {0, 5, CurrentCheck::NothingListed},
        {2, 0, CurrentCheck::EmptyBase},
        {1, 1, CurrentCheck::Ready},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(CheckCurrent(k.spisokCount, k.receptCount), k.check)
            << k.spisokCount << "/" << k.receptCount;
    }
    EXPECT_EQ(EmptyBaseMessage(), "В базе нет рецептов!!!");
}

TEST(CurrentCheck, MarkedIdsAreInTableOrder) {
    Cookbook book;
    for (const char* name : {"Борщ", "Щи", "Уха", "Солянка", "Рассольник"}) {
        book.AddRecept(testing::MakeRecept(name));
    }
    EXPECT_TRUE(book.MarkedIds().empty());

    book.ToggleMark(3);
    book.ToggleMark(0);
    book.ToggleMark(4);
    EXPECT_EQ(book.MarkedIds(), (std::vector<int32_t>{0, 3, 4}));

    EXPECT_TRUE(Cookbook{}.MarkedIds().empty());
}

} // namespace
} // namespace timyanka::cookbook
