// The viewer under test: started on a virtual display with exact software colours, its window found and
// focused, keys sent, and its picture awaited until it matches or a deadline passes.
#include "harness.h"
#include <algorithm>
#include <chrono>
#include <thread>

const char *const help_lines = "Left/Right keys to change mass M2\n"
                               "[1]: normal contours  [2]: Lagrangian points\n"
                               "[L]: show/hide labels\n"
                               "Press ESC key to close the window\n";

Viewer::Viewer(Viewer &&o) noexcept : proc(std::move(o.proc)), d(o.d), win(o.win) { o.d = nullptr; }

Viewer::~Viewer() {
    if (d) XCloseDisplay(d);
}

Viewer launch(const std::vector<std::string> &args, int number, const std::vector<std::string> &env) {
    Viewer v;
    v.d = connect(number);
    if (!v.d) return v;
    const std::vector<Window> before = windows_named(v.d, "Tidalscope");
    std::vector<std::string> argv{E2E_VIEWER};
    argv.insert(argv.end(), args.begin(), args.end());
    // softpipe rounds colour components half to even, so every colour has one exact 8-bit value
    std::vector<std::string> vars{"DISPLAY=:" + std::to_string(number), "GALLIUM_DRIVER=softpipe"};
    vars.insert(vars.end(), env.begin(), env.end());
    v.proc = spawn(argv, vars);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!v.win && std::chrono::steady_clock::now() < end && !wait_exit(v.proc, 0)) {
        for (Window w : windows_named(v.d, "Tidalscope"))
            if (std::find(before.begin(), before.end(), w) == before.end()) v.win = w;
        if (!v.win) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // no window manager here: the keyboard goes to the window only when it is given the focus
    if (v.win) focus(v.d, v.win);
    return v;
}

void keys(Viewer &v, const std::vector<Key> &ks) {
    for (const Key &k : ks) press(v.d, k);
    XFlush(v.d);
}

::testing::AssertionResult shows(Viewer &v, const Image &want, Image *shot, double seconds) {
    if (!v.win) return ::testing::AssertionFailure() << "the viewer has no window";
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    Image last;
    for (;;) {
        // the window may reach beyond the screen, whose server keeps no pixels there: the part on the
        // screen must match, at the size wanted
        const Geometry g = geometry(v.d, v.win);
        const int ew = std::min(want.w, WidthOfScreen(DefaultScreenOfDisplay(v.d)) - g.x),
                  eh = std::min(want.h, HeightOfScreen(DefaultScreenOfDisplay(v.d)) - g.y);
        last = grab(v.d, v.win);
        if (g.w == want.w && g.h == want.h && last.w == ew && last.h == eh &&
            differing(last, want, 0, 0, ew - 1, eh - 1) == 0)
            break;
        if (std::chrono::steady_clock::now() > end || wait_exit(v.proc, 0)) {
            std::string where;
            const long n = differing(last, want, 0, 0, std::max(last.w, want.w) - 1,
                                     std::max(last.h, want.h) - 1, &where);
            const std::string base = std::string(E2E_OUT_DIR) + "/" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name();
            save_ppm(last, base + "-shown.ppm");
            save_ppm(want, base + "-wanted.ppm");
            if (shot) *shot = last;
            return ::testing::AssertionFailure()
                   << (v.proc.ended ? "the viewer ended with status " + std::to_string(v.proc.status) + " (" +
                                          read_file(v.proc.err) + "); "
                                    : "")
                   << "window " << last.w << " x " << last.h << ", wanted " << want.w << " x " << want.h
                   << "; " << n << " pixels differ, first " << where << " (pictures in " << base << "-*.ppm)";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (shot) *shot = last;
    return ::testing::AssertionSuccess();
}
