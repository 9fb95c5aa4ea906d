// The cookbook when a base does not fit in memory: Load, Open and MergeFile report
// OutOfMemory and leave the store, the list, the base file's name and the history as they
// were. Each runs in a child whose address space is limited to a little more than it uses.
#include "bench/base_generator.h"
#include "cookbook/cookbook.h"
#include "tests/core/memory_limit.h"
#include "tests/core/test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace timyanka::cookbook {
namespace {

using testing::InChild;
using testing::LimitAddressSpace;
using testing::TempDir;

constexpr std::size_t kHeadroom = 24u << 20;
// About 2 KB a recipe: a file of some 30 MB that takes several times as much once read.
constexpr int32_t kBigCount = 14000;

enum Outcome {
    kSame = 0,
    kCannotLimit = 10,
    kStoreChanged,
    kNameChanged,
    kHistoryChanged,
    kListChanged,
    kEscaped,
    kWrongStatus = 20, // plus the status returned
};

TEST(CookbookOutOfMemory, LoadOpenAndMergeChangeNothing) {
#ifdef TIMYANKA_NO_AS_LIMIT
    GTEST_SKIP() << "no address-space limit under AddressSanitizer";
#endif
    struct Case {
        const char* what;
        base::LoadStatus (*run)(Cookbook&, const std::string&);
    } cases[] = {
        {"Load", [](Cookbook& b, const std::string& p) { return b.Load(p).status; }},
        {"Open", [](Cookbook& b, const std::string& p) { return b.Open(p).status; }},
        {"MergeFile",
         [](Cookbook& b, const std::string& p) { return b.MergeFile(p, true).load.status; }},
    };
    const TempDir dir;
    const std::string small = dir.file("small.tmk");
    const std::string big = dir.file("big.tmk");
    // Made in a child: memory this process freed would stay in its address space and give
    // the children below room they should not have.
    ASSERT_EQ(InChild([&] {
                  return bench::WriteBaseFile(bench::GenerateBase(kBigCount), big) &&
                                 bench::WriteBaseFile(bench::GenerateBase(3, 99), small)
                             ? 0
                             : 1;
              }),
              0);
    for (const Case& c : cases) {
        const int outcome = InChild([&] {
            try {
                Cookbook book;
                if (book.Load(small).status != base::LoadStatus::Ok) {
                    return 1;
                }
                book.DeleteRecept(1); // one step of history, and a list to keep
                book.BuildSpisok(PickerTexts{});
                const std::string bytes = base::SerializeBase(book.Store().Recepts());
                const std::string name = book.BaseFileName();
                const std::string undo = book.UndoTitle();
                const std::size_t steps = book.Changes().Size();
                const std::vector<int32_t> list = book.Spisok();
                if (!LimitAddressSpace(kHeadroom)) {
                    return int{kCannotLimit};
                }
                const base::LoadStatus status = c.run(book, big);
                if (status != base::LoadStatus::OutOfMemory) {
                    return kWrongStatus + static_cast<int>(status);
                }
                if (base::SerializeBase(book.Store().Recepts()) != bytes) {
                    return int{kStoreChanged};
                }
                if (book.BaseFileName() != name) {
                    return int{kNameChanged};
                }
                if (book.UndoTitle() != undo || book.Changes().Size() != steps ||
                    !book.Modified()) {
                    return int{kHistoryChanged};
                }
                if (book.Spisok() != list) {
                    return int{kListChanged};
                }
                return int{kSame};
            } catch (...) {
                return int{kEscaped}; // the child must not go on with the rest of the tests
            }
        });
        EXPECT_EQ(outcome, kSame) << c.what;
    }
}

TEST(LoadMessageOutOfMemory, SaysTheFileDoesNotFit) {
    EXPECT_EQ(base::LoadMessage(base::LoadStatus::OutOfMemory, base::kDefaultReceptCapacity),
              "Недостаточно памяти, чтобы открыть файл! :(");
}

} // namespace
} // namespace timyanka::cookbook
