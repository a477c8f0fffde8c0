// Test support: what an AddressSanitizer build (VNF_SANITIZE) changes in the
// measures a test takes. Its allocator keeps freed blocks resident for a
// while (the quarantine, 256 MB by default) to catch use after free, so a
// bound on the process's peak memory allows that much more there.
//
//   EXPECT_LT(PeakMemory() - before, 3 * limit + vnftest::kMemoriaRetida);
#pragma once

#include <QtGlobal>

#if defined(__SANITIZE_ADDRESS__)
#define VNF_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VNF_TEST_ASAN 1
#endif
#endif

namespace vnftest {

#ifdef VNF_TEST_ASAN
inline constexpr qint64 kMemoriaRetida = qint64(256) * 1024 * 1024;
#else
inline constexpr qint64 kMemoriaRetida = 0;
#endif

} // namespace vnftest
