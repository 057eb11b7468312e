// The real-window test harness: child processes, the X server side (windows, pixels, keys) and the
// pictures the viewer must show, drawn by the program on its software canvas.
#pragma once
#include <gtest/gtest.h>
#include <X11/Xlib.h> // after gtest, whose names some of Xlib's macros would replace
#include <string>
#include <sys/types.h>
#include <vector>

// ---- child processes ----

struct Proc {
    pid_t pid = -1;
    std::string out, err; // files that receive the child's standard output and error
    bool ended = false;
    int status = 0; // as waitpid reports it, once ended
    double cpu = 0; // user + system seconds of the whole run, once ended
    Proc() = default;
    Proc(Proc &&o) noexcept;
    Proc &operator=(Proc &&o) noexcept; // swaps, so the old child goes with o
    ~Proc(); // a child still running is killed, so a failed test leaves nothing behind
};

// Starts args[0] with the rest as its arguments; env entries "NAME=value" replace or add variables.
Proc spawn(const std::vector<std::string> &args, const std::vector<std::string> &env);
// Waits at most seconds for the child to end; true once it has.
bool wait_exit(Proc &p, double seconds);
bool exited_with(const Proc &p, int code);
std::string read_file(const std::string &path);
long rss_kib(pid_t pid);       // resident memory now
double cpu_seconds(pid_t pid); // user + system time so far

// ---- pictures ----

struct Px {
    unsigned char r, g, b;
    bool operator==(const Px &o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Px &o) const { return !(*this == o); }
};

struct Image {
    int w = 0, h = 0;
    std::vector<Px> px;
    Image() = default;
    Image(int width, int height)
        : w(width), h(height), px(static_cast<size_t>(width) * height, Px{0, 0, 0}) {}
    Px at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
    void set(int x, int y, Px c) {
        if (x >= 0 && x < w && y >= 0 && y < h) px[static_cast<size_t>(y) * w + x] = c;
    }
};

const Px black{0, 0, 0}, green{0, 255, 0}, red{255, 51, 51}, light{204, 204, 204}, dark{102, 102, 102};
// The contour colours, palette indices 7 to 15 in that order.
extern const Px contour_colours[9];
Px palette(int index); // index 7 to 15
bool is_contour_colour(Px c);

// The settings a picture depends on: f = k * 0.001, the view mode and whether labels are shown.
struct State {
    int k = 100, cont = 1, label = 1;
};

// What the viewer in state s must show in a w x h window: the reference picture taken from the real window
// where there is one (reference_name), otherwise the program's drawing for that state on the software
// canvas (whose glyphs are the real font's), with the clipping of the real window.
Image picture(const State &s, int w = 800, int h = 600);
// The reference picture of a state, looked at and committed: start, view2, nolabels, f0.001, f0.500.
const char *reference_name(const State &s); // nullptr when the state has none
Image reference(const char *name);
Image read_png(const std::string &path); // 8-bit RGB; empty on error

struct Text {
    int x, y;
    std::string s;
    Px ink;
};
// Texts drawn in the 9 x 15 bitmap font, in order, onto a copy of base.
Image with_texts(Image base, const std::vector<Text> &texts);
// Pixels of the rectangle [x0, x1] x [y0, y1] where two pictures differ; the first is described in where.
long differing(const Image &a, const Image &b, int x0, int y0, int x1, int y1, std::string *where = nullptr);
// The glyph's lit pixels relative to its raster position, as the software canvas draws them.
const std::vector<std::pair<int, int>> &glyph(unsigned char c);
void save_ppm(const Image &img, const std::string &path);

// ---- the X server ----

int display_number(); // the shared virtual server of the test run
Display *connect(int number);
std::vector<Window> windows_named(Display *d, const char *title); // viewable top-level windows
Image grab(Display *d, Window w);                                 // its part on the screen; empty on error
struct Geometry {
    int x, y, w, h;
};
Geometry geometry(Display *d, Window w); // position on the screen and size

struct Key {
    unsigned long sym; // X keysym
    bool shift;
};
void focus(Display *d, Window w);
void press(Display *d, Key k);  // press and release; the caller flushes
long releases_sent(Display *d); // key releases pressed through d since it was opened
void close_like_wm(Display *d, Window w);

// ---- the viewer under test ----

struct Viewer {
    Proc proc;
    Display *d = nullptr;
    Window win = 0;
    long releases_seen = 0; // key releases the window has had, as d hears of them (it selects them too)
    Viewer() = default;
    Viewer(Viewer &&o) noexcept;
    ~Viewer();
};

extern const char *const help_lines; // the console help, exactly
// Starts the viewer with softpipe (exact colours) on the given display and waits for its window, focused.
Viewer launch(const std::vector<std::string> &args = {}, int number = display_number(),
              const std::vector<std::string> &env = {});
void keys(Viewer &v, const std::vector<Key> &ks); // presses them as fast as the connection takes them
// Waits until the viewer has handled everything sent to it (at most seconds), then compares its window once
// with want; the shot is left in shot.
::testing::AssertionResult shows(Viewer &v, const Image &want, Image *shot = nullptr, double seconds = 30);

extern const Key kLeft, kRight, kUp, kDown, kF1, k1, k2, k3, kl, kL, kq, kQ, kEscape, kSpace, ka;
