// GLUT for the picture without a display: no window and no event loop. The main loop shapes the canvas to
// the window size (800 x 600, or GLUT's -geometry), draws the first frame, plays the keys named in
// TIDALSCOPE_KEYS (e.g. "2 Right*400"), draws again if they asked for it, writes the frame as a PNG to
// TIDALSCOPE_PNG (tidalscope.png by default) and ends the process: status 0 only once the picture is
// written, 1 if it could not be, 2 for a malformed option or key list, refused before anything is drawn.
// When TIDALSCOPE_PNG names the program's own standard output (/dev/stdout, or the pipe or file it goes
// to; not a device such as /dev/null), the PNG is alone there: the key help goes to standard error instead.
#include "platform/canvas.h"
#include "platform/glut_window.h"
#include "platform/png.h"
#include <GL/glut.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

static bool posted;
static int pngfd = -1; // standard output set aside for the picture, when it is the target
static const char *const blanks = " \t\n\v\f\r";

// What the picture depends on is kept; nothing is shown, so there is nothing else to do.
void canvas_present() {}

// Prints a text from the user with its control characters as \xNN, so that it cannot steer the terminal.
static void show(const char *s) {
    for (; *s != '\0'; ++s) {
        const auto c = static_cast<unsigned char>(*s);
        if (c < 0x20 || c == 0x7f || c == '\\')
            std::fprintf(stderr, "\\x%02x", c);
        else
            std::fputc(c, stderr);
    }
}

// One line: what went wrong, the argument quoted, and after it the reason, if any.
[[noreturn]] static void fail(int status, const char *what, const char *arg, const char *why = nullptr) {
    std::fprintf(stderr, "tidalscope: %s '", what);
    show(arg);
    std::fprintf(stderr, "'%s%s\n", why != nullptr ? ": " : "", why != nullptr ? why : "");
    std::exit(status);
}

static bool digit(char c) { return c >= '0' && c <= '9'; }

// Decimal digits (leading zeros are only zeros) up to max; false beyond it, so no size wraps around.
static bool decimal(const char *&p, long max, long &v) {
    if (!digit(*p)) return false;
    for (v = 0; digit(*p); ++p)
        if ((v = v * 10 + (*p - '0')) > max) return false;
    return true;
}

// A sign and digits: GLUT's position from the left or top (+) or from the right or bottom (-). Its value
// means nothing for a picture, so it is only checked.
static bool position(const char *&p) {
    if (*p != '+' && *p != '-') return false;
    if (!digit(*++p)) return false;
    while (digit(*p)) ++p;
    return true;
}

// WIDTHxHEIGHT, each 1 to 4096, optionally followed by a position +X+Y (either sign).
static void geometry(const char *g) {
    const char *p = g;
    long w = 0, h = 0;
    if (!decimal(p, pngmax, w) || *p++ != 'x' || !decimal(p, pngmax, h) || w < 1 || h < 1)
        fail(2, "-geometry needs WIDTHxHEIGHT[+X+Y] with sizes 1 to 4096, not", g);
    if (*p != '\0' && !(position(p) && position(p) && *p == '\0'))
        fail(2, "-geometry has a malformed position in", g);
    // after the program's own size, as GLUT does
    window_w = static_cast<int>(w), window_h = static_cast<int>(h);
}

static bool is(const char *a, const char *b) { return std::strcmp(a, b) == 0; }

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

// The next key of a list at p, a name with an optional *COUNT; false at the end of the list. A malformed
// key, or one that quits, is refused: the program would end without its picture.
static bool nextkey(const char *&p, int &code, bool &isspecial, long &count) {
    char key[32];
    p += std::strspn(p, blanks);
    if (*p == '\0') return false;
    const size_t len = std::strcspn(p, blanks);
    std::snprintf(key, sizeof key, "%.*s", static_cast<int>(len), p);
    p += len;
    count = 1;
    if (char *star = std::strchr(key, '*')) {
        const char *n = star + 1;
        *star = '\0';
        if (!decimal(n, 100000, count) || *n != '\0' || count < 1)
            fail(2, "TIDALSCOPE_KEYS: a count must be 1 to 100000, after", key);
    }
    if (len >= sizeof key || !lookup(key, code, isspecial)) fail(2, "TIDALSCOPE_KEYS: unknown key", key);
    if (!isspecial && (code == 27 || code == 'q' || code == 'Q'))
        fail(2, "TIDALSCOPE_KEYS: a quit key would end the program before its picture:", key);
    return true;
}

// Where the picture goes: TIDALSCOPE_PNG, or tidalscope.png.
static const char *pngpath() {
    const char *out = std::getenv("TIDALSCOPE_PNG");
    return out == nullptr || *out == '\0' ? "tidalscope.png" : out;
}

// A target that is standard output itself keeps that stream for the picture alone: the stream is set
// aside for it, and standard output becomes standard error for everything else. A device is left alone,
// so that the help still goes where /dev/null sends it.
static void setaside() {
    struct stat to {};
    struct stat out {};
    if (stat(pngpath(), &to) != 0 || fstat(STDOUT_FILENO, &out) != 0 || to.st_dev != out.st_dev ||
        to.st_ino != out.st_ino || S_ISCHR(to.st_mode))
        return;
    pngfd = dup(STDOUT_FILENO);
    if (pngfd < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
        fail(1, "cannot set standard output aside for the picture to", pngpath(), std::strerror(errno));
}

// GLUT's own options are taken out of the command line, as GLUT takes them; the rest is left alone. The
// key list is checked here too, so that a refusal comes before anything is drawn or printed.
void glutInit(int *argc, char **argv) {
    int kept = 1;
    for (int k = 1; k < *argc; ++k) {
        const char *a = argv[k];
        const bool valued = is(a, "-geometry") || is(a, "-display");
        if (valued && k + 1 >= *argc) fail(2, "missing value after", a);
        if (is(a, "-geometry")) geometry(argv[k + 1]);
        if (valued)
            ++k;
        else if (!(is(a, "-direct") || is(a, "-indirect") || is(a, "-iconic") || is(a, "-gldebug") ||
                   is(a, "-sync")))
            argv[kept++] = argv[k];
    }
    *argc = kept;
    int code = 0;
    bool isspecial = false;
    long count = 0;
    if (const char *p = std::getenv("TIDALSCOPE_KEYS"))
        while (nextkey(p, code, isspecial, count)) {}
    setaside();
}

void glutPostRedisplay() { posted = true; }

// The keys, checked in glutInit, pressed in order as GLUT would deliver them.
static void play(const char *p) {
    int code = 0;
    bool isspecial = false;
    long count = 0;
    while (nextkey(p, code, isspecial, count))
        for (long n = 0; n < count; ++n)
            isspecial ? window_special(code, 0, 0) : window_key(static_cast<unsigned char>(code), 0, 0);
}

void glutMainLoop() {
    window_reshape(window_w, window_h); // GLUT shapes the window before its first frame
    window_display();
    posted = false;
    if (const char *list = std::getenv("TIDALSCOPE_KEYS")) play(list);
    if (posted) window_display();  // any number of requests make one frame
    std::signal(SIGXFSZ, SIG_IGN); // past a file size limit the write fails and says so, not the process
    const char *why =
        pngfd >= 0 ? send_png(pngfd, window_w, window_h) : write_png(pngpath(), window_w, window_h);
    if (why != nullptr) fail(1, "cannot write the picture to", pngpath(), why);
    std::exit(0);
}
