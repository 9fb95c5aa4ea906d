// A default base larger than the memory left: the window says so, starts with an empty base
// and goes on. The start runs in a child whose address space is limited to a little more than
// it uses. A program of its own: what other tests leave mapped would give the child room.
#include "app_fixture.h"
#include "bench/base_generator.h"
#include "tests/core/memory_limit.h"

namespace timyanka::testing {
namespace {

TEST_F(MainWindowTest, ABaseTooLargeForMemoryShowsTheMessageAndAnEmptyList) {
#ifdef TIMYANKA_NO_AS_LIMIT
    GTEST_SKIP() << "no address-space limit under AddressSanitizer";
#endif
    // Made in a child: memory this process freed would stay in its address space.
    ASSERT_EQ(InChild([&] {
                  return bench::WriteBaseFile(bench::GenerateBase(20000), File("BaseRecept.tmk"))
                             ? 0
                             : 1;
              }),
              0);
    const int outcome = InChild([&] {
        if (!LimitAddressSpace(48u << 20)) {
            return 10;
        }
        try {
            if (Start() != app::StartStatus::Ok) {
                return 11;
            }
            const QStringList expected{
                QStringLiteral("Недостаточно памяти, чтобы открыть файл! :(")};
            if (Messages() != expected) {
                return 12;
            }
            if (Book().ReceptCount() != 0 || Book().Changes().Size() != 0) {
                return 13;
            }
            return 0;
        } catch (...) {
            return 14; // the child must not go on with the rest of the tests
        }
    });
    EXPECT_EQ(outcome, 0);
}

} // namespace
} // namespace timyanka::testing
