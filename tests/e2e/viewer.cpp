// The viewer under test: started on a virtual display with exact software colours, its window found and
// focused, keys sent; once it has handled them, its picture taken and compared once.
#include "harness.h"
#include <algorithm>
#include <chrono>
#include <fstream>
#include <sys/syscall.h>
#include <thread>

const char *const help_lines = "Left/Right keys to change mass M2\n"
                               "[1]: normal contours  [2]: Lagrangian points\n"
                               "[L]: show/hide labels\n"
                               "Press ESC key to close the window\n";

Viewer::Viewer(Viewer &&o) noexcept
    : proc(std::move(o.proc)), d(o.d), win(o.win), releases_seen(o.releases_seen) {
    o.d = nullptr;
}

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
    // no window manager here: the keyboard goes to the window only when it is given the focus. The key
    // releases it gets are sent here too, so that a test knows when the server has passed keys on.
    if (v.win) XSelectInput(v.d, v.win, KeyReleaseMask), focus(v.d, v.win);
    return v;
}

void keys(Viewer &v, const std::vector<Key> &ks) {
    for (const Key &k : ks) press(v.d, k);
    XFlush(v.d);
}

// True while the viewer sleeps in GLUT's wait for events, a select: there it has handled every event that
// reached it and drawn the frame they asked for. Xlib waits for a reply in poll, in the middle of a frame.
static bool idle(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat"),
        call("/proc/" + std::to_string(pid) + "/syscall");
    std::string line;
    std::getline(stat, line);
    const size_t name_end = line.rfind(')'); // the state follows the command's name, which may hold blanks
    long nr = -1;                            // "running" when it is not in a system call
    call >> nr;
    return name_end != std::string::npos && line.compare(name_end, 3, ") S") == 0 &&
           (nr == SYS_select || nr == SYS_pselect6);
}

// Waits until the viewer has handled everything sent to it so far. A resize or an exposure reaches the
// viewer before the server answers the round trip after it; keys go through the server's input queue,
// which the answer may overtake, so their releases are awaited here, sent out with the viewer's own. Once
// the server has passed them on, the viewer stays awake until it has handled them and drawn. The round
// trip at the end lets the server take in the viewer's last drawing.
static bool settle(Viewer &v, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    const auto waiting = [&] {
        if (std::chrono::steady_clock::now() > end || wait_exit(v.proc, 0)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    };
    XSync(v.d, False);
    for (XEvent e; v.releases_seen < releases_sent(v.d);) {
        if (XPending(v.d)) {
            XNextEvent(v.d, &e);
            v.releases_seen += e.type == KeyRelease;
        } else if (!waiting()) {
            return false;
        }
    }
    XSync(v.d, False); // the viewer's copies went out in the same flush as these, before this answer
    while (!idle(v.proc.pid))
        if (!waiting()) return false;
    XSync(v.d, False);
    return true;
}

::testing::AssertionResult shows(Viewer &v, const Image &want, Image *shot, double seconds) {
    if (!v.win) return ::testing::AssertionFailure() << "the viewer has no window";
    const bool settled = settle(v, seconds);
    // the window may reach beyond the screen, whose server keeps no pixels there: the part on the screen
    // must match, at the size wanted
    const Geometry g = geometry(v.d, v.win);
    const int ew = std::min(want.w, WidthOfScreen(DefaultScreenOfDisplay(v.d)) - g.x),
              eh = std::min(want.h, HeightOfScreen(DefaultScreenOfDisplay(v.d)) - g.y);
    const Image last = grab(v.d, v.win);
    if (shot) *shot = last;
    if (settled && g.w == want.w && g.h == want.h && last.w == ew && last.h == eh &&
        differing(last, want, 0, 0, ew - 1, eh - 1) == 0)
        return ::testing::AssertionSuccess();
    std::string where;
    const long n =
        differing(last, want, 0, 0, std::max(last.w, want.w) - 1, std::max(last.h, want.h) - 1, &where);
    const std::string base =
        std::string(E2E_OUT_DIR) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    save_ppm(last, base + "-shown.ppm");
    save_ppm(want, base + "-wanted.ppm");
    return ::testing::AssertionFailure()
           << (v.proc.ended ? "the viewer ended with status " + std::to_string(v.proc.status) + " (" +
                                  read_file(v.proc.err) + "); "
                            : "")
           << (settled ? "" : "the viewer was still busy after " + std::to_string(seconds) + " s; ")
           << "window " << last.w << " x " << last.h << ", wanted " << want.w << " x " << want.h << "; " << n
           << " pixels differ, first " << where << " (pictures in " << base << "-*.ppm)";
}
