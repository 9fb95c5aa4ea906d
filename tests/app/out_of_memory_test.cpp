// A default base larger than the memory left: the window says so, starts with an empty base
// and goes on. The start runs in a child whose address space is limited to a little more than
// it uses. A program of its own: what other tests leave mapped would give the child room.
#include "app_fixture.h"
#include "bench/base_generator.h"

#include <malloc.h>
#include <sys/resource.h>

#include <fstream>

// AddressSanitizer reserves terabytes of shadow memory and cannot run under an address-space
// limit, so this test is skipped in the sanitizer build (scripts/test --sanitize).
#if defined(__SANITIZE_ADDRESS__)
#define TIMYANKA_NO_AS_LIMIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TIMYANKA_NO_AS_LIMIT 1
#endif
#endif

namespace timyanka::testing {
namespace {

// The address space the process uses now, in bytes (VmSize).
std::size_t AddressSpaceInUse() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmSize:", 0) == 0) {
            return std::stoull(line.substr(7)) * 1024;
        }
    }
    return 0;
}

TEST_F(MainWindowTest, ABaseTooLargeForMemoryShowsTheMessageAndAnEmptyList) {
#ifdef TIMYANKA_NO_AS_LIMIT
    GTEST_SKIP() << "no address-space limit under AddressSanitizer";
#endif
    // Made in a child: memory this process freed would stay in its address space.
    ASSERT_EQ(InChild([&] {
                  return bench::WriteBaseFile(bench::GenerateBase(14000), File("BaseRecept.tmk"))
                             ? 0
                             : 1;
              }),
              0);
    const int outcome = InChild([&] {
        // Memory freed by the tests before stays mapped and would be used first: it counts
        // against the headroom.
        const rlim_t limit = AddressSpaceInUse() + (48u << 20) - mallinfo2().fordblks;
        const rlimit r{limit, limit};
        if (setrlimit(RLIMIT_AS, &r) != 0) {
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
