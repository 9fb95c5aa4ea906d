// For tests of running out of memory: an address-space limit a little above what the process
// uses now, and whether such a limit can be set at all in this build.
#pragma once

#include <malloc.h>
#include <sys/resource.h>

#include <cstddef>
#include <fstream>
#include <string>

// AddressSanitizer reserves terabytes of shadow memory and cannot run under an address-space
// limit, so these tests are skipped in the sanitizer build (scripts/test --sanitize).
#if defined(__SANITIZE_ADDRESS__)
#define TIMYANKA_NO_AS_LIMIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TIMYANKA_NO_AS_LIMIT 1
#endif
#endif

namespace timyanka::testing {

// The address space the process uses now, in bytes (VmSize).
inline std::size_t AddressSpaceInUse() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmSize:", 0) == 0) {
            return std::stoull(line.substr(7)) * 1024;
        }
    }
    return 0;
}

// Leaves `headroom` bytes of address space beyond what is in use; false when it cannot.
inline bool LimitAddressSpace(std::size_t headroom) {
    // Memory freed before stays mapped and would be used first: it counts against the headroom.
    const rlim_t limit = AddressSpaceInUse() + headroom - mallinfo2().fordblks;
    const rlimit r{limit, limit};
    return setrlimit(RLIMIT_AS, &r) == 0;
}

} // namespace timyanka::testing
