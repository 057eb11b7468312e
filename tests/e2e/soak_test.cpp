// A long run of one viewer: thousands of random keys, resizes and exposures. It must stay alive and
// responsive, keep its memory, and end on the same picture as a fresh viewer driven straight to that state.
#include "harness.h"
#include <X11/keysym.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

// The settings after a key, as the viewer is to keep them.
void apply(State &s, Key k) {
    if (k.sym == XK_Left && s.k > 1) --s.k;
    if (k.sym == XK_Right && s.k < 500) ++s.k;
    if (k.sym == XK_1) s.cont = 1;
    if (k.sym == XK_2) s.cont = 2;
    if (k.sym == XK_l) s.label = 1 - s.label;
}

// Mostly arrows, leaning one way so that both bounds are reached; then the other keys the viewer knows
// (none that quits), and keys it must ignore.
Key pick(std::mt19937 &rng, bool rightward) {
    static const Key others[] = {k1, k2, kL, kl, kUp, kDown, kF1, k3, kSpace, ka};
    const int r = std::uniform_int_distribution<int>(0, 99)(rng);
    if (r < 70) return (r < 63) == rightward ? kRight : kLeft;
    return others[std::uniform_int_distribution<int>(0, 9)(rng)];
}

} // namespace

TEST(Soak, KeysResizesAndExposuresLeaveTheViewerSound) {
    std::mt19937 rng(20261214);
    // A fixed threshold hands every large block (GL's buffers for each window size) back to the system
    // when it is freed; otherwise the allocator keeps the largest size's worth and the resident figure
    // tells which sizes came by rather than whether memory leaks.
    Viewer v = launch({}, display_number(), {"MALLOC_MMAP_THRESHOLD_=131072"});
    State s;
    ASSERT_TRUE(shows(v, picture(s)));
    // At 100, 100 the largest sizes would reach past the screen's edge, which software GL does not survive
    // (it reads the window back and the server refuses the part off the screen); from 0, 0 they all fit.
    XMoveWindow(v.d, v.win, 0, 0);
    long events = 0, resizes = 0, exposures = 0;
    int lowest = s.k, highest = s.k;
    const auto send = [&](Key k) {
        press(v.d, k);
        apply(s, k);
        ++events;
        lowest = std::min(lowest, s.k), highest = std::max(highest, s.k);
    };

    for (int i = 0; i < 100; ++i) send(pick(rng, true));
    XFlush(v.d);
    ASSERT_TRUE(shows(v, picture(s)));
    const long rss_before = rss_kib(v.proc.pid);

    int w = 800, h = 600;
    for (int chunk = 0; chunk < 58; ++chunk) {
        const bool rightward = chunk < 20 || chunk >= 45;
        const int resize_at = std::uniform_int_distribution<int>(0, 49)(rng);
        const int expose_at = std::uniform_int_distribution<int>(0, 49)(rng);
        for (int i = 0; i < 50; ++i) {
            send(pick(rng, rightward));
            if (i == resize_at && resizes < 50) {
                w = std::uniform_int_distribution<int>(200, 1200)(rng);
                h = std::uniform_int_distribution<int>(150, 900)(rng);
                XResizeWindow(v.d, v.win, w, h);
                ++resizes;
            }
            if (i == expose_at) {
                if (chunk % 2) {
                    XClearArea(v.d, v.win, 0, 0, 0, 0, True);
                } else {
                    XUnmapWindow(v.d, v.win);
                    XMapWindow(v.d, v.win);
                    focus(v.d, v.win); // unmapping took the focus away
                }
                ++exposures;
            }
        }
        XFlush(v.d);
        ASSERT_TRUE(shows(v, picture(s, w, h))) << "after " << events << " keys";
    }

    XResizeWindow(v.d, v.win, 800, 600);
    send(kl);
    XFlush(v.d);
    Image soaked;
    ASSERT_TRUE(shows(v, picture(s), &soaked));
    const long rss_after = rss_kib(v.proc.pid);
    std::printf(
        "soak: %ld keys, %ld resizes, %ld exposures; resident %ld KiB after 100 keys, %ld KiB after all; "
        "f from %.3f to %.3f, final f = %.3f, view %d, labels %d\n",
        events, resizes, exposures, rss_before, rss_after, lowest * 0.001, highest * 0.001, s.k * 0.001,
        s.cont, s.label);
    EXPECT_GE(events, 3000);
    EXPECT_EQ(resizes, 50);
    EXPECT_LE(std::labs(rss_after - rss_before), 2048);

    Viewer fresh = launch();
    ASSERT_TRUE(shows(fresh, picture(State{})));
    std::vector<Key> straight(static_cast<size_t>(std::abs(s.k - 100)), s.k > 100 ? kRight : kLeft);
    if (s.cont == 2) straight.push_back(k2);
    if (s.label == 0) straight.push_back(kl);
    keys(fresh, straight);
    Image direct;
    ASSERT_TRUE(shows(fresh, picture(s), &direct));
    std::string where;
    EXPECT_EQ(differing(soaked, direct, 0, 0, 799, 599, &where), 0) << where;
}
