// Reading a fuzz input as a stream of fixed-size values (zeros once it runs out), and the property check
// that turns a failed expectation into a crash the fuzzer keeps.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

struct Input {
    const uint8_t *p;
    size_t n;

    template <typename T> T take() {
        T v{};
        const size_t k = n < sizeof v ? n : sizeof v;
        std::memcpy(&v, p, k);
        p += k, n -= k;
        return v;
    }
    // an int in lo..hi, both included
    long long within(long long lo, long long hi) {
        return lo + static_cast<long long>(take<uint32_t>() % static_cast<uint64_t>(hi - lo + 1));
    }
};

// Not assert: the fuzz builds define NDEBUG, and a failed property must stop every build.
inline void need(bool ok, const char *what) {
    if (ok) return;
    std::fprintf(stderr, "property failed: %s\n", what);
    std::abort();
}
