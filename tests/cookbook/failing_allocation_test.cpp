// Load, Open and MergeFile when any one of their allocations fails: for every allocation
// they make, in turn, the one that fails gives OutOfMemory and leaves the store, the list,
// the base file's name and the history as they were. A merge that runs out while appending
// takes back what it appended.
#include "cookbook/cookbook.h"
#include "tests/core/test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

// AddressSanitizer brings its own operator new; the sanitizer build (scripts/test
// --sanitize) leaves this test out.
#if defined(__SANITIZE_ADDRESS__)
#define TIMYANKA_OWN_NEW 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TIMYANKA_OWN_NEW 1
#endif
#endif

#ifndef TIMYANKA_OWN_NEW

// GCC takes the std::free of the replaced operator delete, inlined into the library's
// deallocations, for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {

// Allocations left before one fails; negative: none fails. The replaced operator new can
// only count in a variable of the program's own.
long allocationsLeft = -1; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

} // namespace

void* operator new(std::size_t size) {
    if (allocationsLeft == 0) {
        allocationsLeft = -1;
        throw std::bad_alloc();
    }
    if (allocationsLeft > 0) {
        --allocationsLeft;
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace timyanka::cookbook {
namespace {

using testing::MakeRecept;
using testing::TempDir;
using testing::W;

struct Snapshot {
    std::string bytes;
    std::string name;
    std::string undo;
    std::string redo;
    std::size_t steps = 0;
    std::vector<int32_t> list;
    bool modified = false;

    explicit Snapshot(const Cookbook& b)
        : bytes(base::SerializeBase(b.Store().Recepts())), name(b.BaseFileName()),
          undo(b.UndoTitle()), redo(b.RedoTitle()), steps(b.Changes().Size()), list(b.Spisok()),
          modified(b.Modified()) {}
    bool operator==(const Snapshot&) const = default;
};

TEST(CookbookFailingAllocation, EveryFailureChangesNothing) {
    const TempDir dir;
    const std::string start = dir.file("start.tmk");
    const std::string other = dir.file("other.tmk");
    ASSERT_EQ(base::SaveRecepts(
                  std::vector{MakeRecept("Борщ"), MakeRecept("Щи"), MakeRecept("Уха")}, start)
                  .status,
              base::SaveStatus::Ok);
    std::vector<base::TRecept> others;
    for (int i = 0; i < 40; ++i) {
        others.push_back(MakeRecept("Каша"));
        others.back().Name += W(std::to_string(i).c_str());
    }
    ASSERT_EQ(base::SaveRecepts(others, other).status, base::SaveStatus::Ok);

    struct Case {
        const char* what;
        base::LoadStatus (*run)(Cookbook&, const std::string&);
    } cases[] = {
        {"Load", [](Cookbook& b, const std::string& p) { return b.Load(p).status; }},
        {"Open", [](Cookbook& b, const std::string& p) { return b.Open(p).status; }},
        {"MergeFile",
         [](Cookbook& b, const std::string& p) { return b.MergeFile(p, true).load.status; }},
    };
    for (const Case& c : cases) {
        int failures = 0;
        for (long n = 0;; ++n) {
            Cookbook book;
            ASSERT_EQ(book.Load(start).status, base::LoadStatus::Ok);
            book.DeleteRecept(1);
            book.Undo(); // a step to redo, which a failed change must keep
            book.DeleteRecept(2);
            book.BuildSpisok(PickerTexts{});
            const Snapshot before(book);
            allocationsLeft = n;
            const base::LoadStatus status = c.run(book, other);
            allocationsLeft = -1;
            if (status == base::LoadStatus::Ok) {
                break; // n allocations were enough
            }
            ++failures;
            ASSERT_EQ(status, base::LoadStatus::OutOfMemory) << c.what << " failing at " << n;
            ASSERT_TRUE(Snapshot(book) == before) << c.what << " failing at " << n;
        }
        EXPECT_GT(failures, 0) << c.what;
    }
}

} // namespace
} // namespace timyanka::cookbook

#endif
