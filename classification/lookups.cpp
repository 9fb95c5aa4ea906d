#include "classification/lookups.h"

#include "classification/classification.h"

namespace timyanka::classification {

bool HasSubClasses(int32_t classIndex) {
    return classIndex >= kFirstSubClassed && classIndex < kClassRecommendations;
}

} // namespace timyanka::classification
