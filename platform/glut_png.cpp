// GLUT for the picture without a display: no window and no event loop. The main loop shapes the canvas to
// the window size (800 x 600, or GLUT's -geometry), draws the first frame, plays the keys named in
// TIDALSCOPE_KEYS (e.g. "2 Right*400"), draws again if they asked for it, writes the frame as a PNG to
// TIDALSCOPE_PNG (tidalscope.png by default) and ends the process.
#include "platform/canvas.h"
#include "platform/glut_window.h"
#include "platform/png.h"
#include <GL/glut.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static bool posted;

// What the picture depends on is kept; nothing is shown, so there is nothing else to do.
void canvas_present() {}

[[noreturn]] static void fail(const char *what, const char *arg) {
    std::fprintf(stderr, "tidalscope: %s '%s'\n", what, arg);
    std::exit(1);
}

// WxH optionally followed by a signed position (+X+Y); the position has no meaning for a picture.
static void geometry(const char *g) {
    int w = 0, h = 0, n = 0;
    if (std::sscanf(g, "%dx%d%n", &w, &h, &n) != 2 || w < 1 || h < 1 || w > pngmax || h > pngmax)
        fail("-geometry needs WIDTHxHEIGHT (1 to 4096), not", g);
    int x = 0, y = 0, m = 0;
    if (g[n] != '\0' && (std::sscanf(g + n, "%*[+-]%d%*[+-]%d%n", &x, &y, &m) != 2 || g[n + m] != '\0'))
        fail("-geometry has a malformed position in", g);
    winw = w, winh = h; // after the program's own size, as GLUT reads its options in glutInit
}

static bool is(const char *a, const char *b) { return std::strcmp(a, b) == 0; }

// GLUT's own options are taken out of the command line, as GLUT takes them; the rest is left alone.
void glutInit(int *argc, char **argv) {
    int kept = 1;
    for (int k = 1; k < *argc; ++k) {
        const char *a = argv[k];
        const bool valued = is(a, "-geometry") || is(a, "-display");
        if (valued && k + 1 >= *argc) fail("missing value after", a);
        if (is(a, "-geometry")) geometry(argv[k + 1]);
        if (valued)
            ++k;
        else if (!(is(a, "-direct") || is(a, "-indirect") || is(a, "-iconic") || is(a, "-gldebug") ||
                   is(a, "-sync")))
            argv[kept++] = argv[k];
    }
    *argc = kept;
}

void glutPostRedisplay() { posted = true; }

// A key by its X name: the arrows, Home, End and F1 to F12 are special keys; Escape and any single
// character go to the keyboard callback.
static bool lookup(const char *name, int &code, bool &isspecial) {
    static const struct {
        const char *name;
        int code;
    } special[] = {{"Left", GLUT_KEY_LEFT}, {"Right", GLUT_KEY_RIGHT}, {"Up", GLUT_KEY_UP},
                   {"Down", GLUT_KEY_DOWN}, {"Home", GLUT_KEY_HOME},   {"End", GLUT_KEY_END},
                   {"F1", GLUT_KEY_F1},     {"F2", GLUT_KEY_F2},       {"F3", GLUT_KEY_F3},
                   {"F4", GLUT_KEY_F4},     {"F5", GLUT_KEY_F5},       {"F6", GLUT_KEY_F6},
                   {"F7", GLUT_KEY_F7},     {"F8", GLUT_KEY_F8},       {"F9", GLUT_KEY_F9},
                   {"F10", GLUT_KEY_F10},   {"F11", GLUT_KEY_F11},     {"F12", GLUT_KEY_F12}};
    isspecial = true;
    for (const auto &k : special)
        if (is(k.name, name)) return code = k.code, true;
    isspecial = false;
    if (is(name, "Escape")) return code = 27, true;
    if (std::strlen(name) != 1) return false;
    return code = static_cast<unsigned char>(name[0]), true;
}

// Keys separated by blanks, each a name with an optional *COUNT, pressed in order as GLUT would deliver them.
static void play(const char *list) {
    char key[32];
    for (const char *p = list;;) {
        p += std::strspn(p, " ");
        if (*p == '\0') return;
        const size_t len = std::strcspn(p, " ");
        std::snprintf(key, sizeof key, "%.*s", static_cast<int>(len), p);
        p += len;
        long count = 1;
        if (char *star = std::strchr(key, '*')) {
            char *end = nullptr;
            *star = '\0', count = std::strtol(star + 1, &end, 10);
            if (end == star + 1 || *end != '\0' || count < 1 || count > 100000)
                fail("TIDALSCOPE_KEYS: a count must be 1 to 100000, after", key);
        }
        int code = 0;
        bool isspecial = false;
        if (len >= sizeof key || !lookup(key, code, isspecial)) fail("TIDALSCOPE_KEYS: unknown key", key);
        for (long n = 0; n < count; ++n)
            isspecial ? specialfn(code, 0, 0) : keyfn(static_cast<unsigned char>(code), 0, 0);
    }
}

void glutMainLoop() {
    reshapefn(winw, winh); // GLUT shapes the window before its first frame
    displayfn();
    posted = false;
    if (const char *list = std::getenv("TIDALSCOPE_KEYS")) play(list);
    if (posted) displayfn(); // any number of requests make one frame
    const char *out = std::getenv("TIDALSCOPE_PNG");
    if (out == nullptr || *out == '\0') out = "tidalscope.png";
    if (!write_png(out, winw, winh)) fail("cannot write the picture to", out);
    std::exit(0);
}
