#include "cookbook/current_check.h"

namespace timyanka::cookbook {

CurrentCheck CheckCurrent(int32_t spisokCount, int32_t receptCount) {
    if (spisokCount <= 0) {
        return CurrentCheck::NothingListed;
    }
    if (receptCount <= 0) {
        return CurrentCheck::EmptyBase;
    }
    return CurrentCheck::Ready;
}

std::string EmptyBaseMessage() {
    return "В базе нет рецептов!!!";
}

} // namespace timyanka::cookbook
