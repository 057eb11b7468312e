// A frame allocates nothing on the heap: every operator new and, with glibc and no sanitizer, every malloc
// is counted while display() draws with the do-nothing OpenGL.
#include "app/app.h"
#include "app/page.h"
#include "model/manifold.h"
#include "model/orbits.h"
#include "state/plotstate.h"
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <utility>

static bool counting = false;
static long news = 0, mallocs = 0;

static void *take(std::size_t n) {
    if (counting) ++news;
    if (void *p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}

void *operator new(std::size_t n) { return take(n); }
void *operator new[](std::size_t n) { return take(n); }
void *operator new(std::size_t n, const std::nothrow_t &) noexcept {
    if (counting) ++news;
    return std::malloc(n == 0 ? 1 : n);
}
void *operator new[](std::size_t n, const std::nothrow_t &t) noexcept { return operator new(n, t); }
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define MALLOC_COUNTED 0 // the sanitizer owns malloc; operator new is still counted
#elif defined(__GLIBC__)
#define MALLOC_COUNTED 1
// glibc's own entry points, so the C library's allocations (stdio, formatting) are counted as well
extern "C" void *__libc_malloc(std::size_t);
extern "C" void *__libc_calloc(std::size_t, std::size_t);
extern "C" void *__libc_realloc(void *, std::size_t);
extern "C" void *malloc(std::size_t n) {
    if (counting) ++mallocs;
    return __libc_malloc(n);
}
extern "C" void *calloc(std::size_t n, std::size_t size) {
    if (counting) ++mallocs;
    return __libc_calloc(n, size);
}
extern "C" void *realloc(void *p, std::size_t n) {
    if (counting) ++mallocs;
    return __libc_realloc(p, n);
}
#else
#define MALLOC_COUNTED 0
#endif

// Allocations made by fn: operator new calls and malloc calls.
template <class Fn> static std::pair<long, long> allocations(Fn fn) {
    news = mallocs = 0;
    counting = true;
    fn();
    counting = false;
    return {news, mallocs};
}

static void *volatile sink; // an allocation whose address is stored here cannot be optimised away

// Without this the test below would pass with counters that never count.
TEST(Alloc, CountersSeeAllocations) {
    const auto [n, m] = allocations([] {
        const auto p = std::make_unique<int[]>(1000);
        sink = p.get();
        void *q = std::malloc(64);
        sink = q;
        std::free(q);
    });
    EXPECT_EQ(n, 1);
    if (MALLOC_COUNTED) { EXPECT_GE(m, 1); }
}

TEST(Alloc, FrameAllocatesNothing) {
    startstate();
    for (const int k : {1, 100, 250, 499, 500})
        for (const int mode : {1, 2})
            for (const int lab : {1, 0}) {
                f = k * 0.001, cont = mode, label = lab;
                const auto [n, m] = allocations(display);
                EXPECT_EQ(n, 0) << "f " << f << " cont " << mode << " label " << lab;
                EXPECT_EQ(m, 0) << "f " << f << " cont " << mode << " label " << lab;
            }
}

// Nor does a family of periodic orbits, the orbit through an x0, an orbit's path, or what the page asks of
// them and of the region a Jacobi constant forbids.
TEST(Alloc, OrbitsAllocateNothing) {
    startstate();
    static orbit o[10];
    static double xy[200][2];
    int n = 0;
    orbit one;
    const auto [nw, m] = allocations([&] {
        for (int p = 1; p <= 3; ++p) family(0.0121505856, p, orbstep(0.0121505856, p), o, 10, n);
        orbitat(0.3, 1, orbpoint(0.3, 1) - 0.01, 0.002, one);
        orbpath(0.3, one, xy, 200);
        f = 0.012;
        int got = 0;
        family(f, 2, orbstep(f, 2), static_cast<orbit *>(pgorbitroom()), 5, got);
        pgtakefamily(2, f, got, orbnone);
        pgorbitpath(3, 300);
        pgorbitcsv(3);
        pgregion(3.1);
    });
    EXPECT_EQ(n, 10);
    EXPECT_EQ(nw, 0);
    EXPECT_EQ(m, 0);
}

// Nor do the tubes of an orbit.
TEST(Alloc, TubesAllocateNothing) {
    orbit one;
    ASSERT_EQ(orbitat(0.0121505856, 1, 0.83, orbstep(0.0121505856, 1), one), orbnone);
    static tubepoint pt[20];
    static double start[20][4];
    int r = -1;
    const auto [nw, m] =
        allocations([&] { r = tube(0.0121505856, 1, one, tubestable, tubeinner, pt, 20, start); });
    EXPECT_EQ(r, tubeok);
    EXPECT_EQ(nw, 0);
    EXPECT_EQ(m, 0);
}
