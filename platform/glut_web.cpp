// GLUT for the browser: the calls the program makes, over the page's events. Keys come from keydown on the
// canvas #tidalscope, redisplays are drawn in the next animation frame, and glFlush copies the software
// canvas onto the page. One window of fixed size; no mouse, timer, idle or menu callbacks, no window title.
#include "platform/canvas.h"
#include "platform/glut_window.h"
#include <GL/glut.h>
#include <cstdlib>
#include <cstring>
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

// The canvas, named here only: its keys, its picture and its frame events.
static const char *const target = "#tidalscope";
static long frame; // the animation frame asked for, 0 if none

// One copy of the whole canvas onto the page. The page's context and the picture's view of the program's
// memory are made at the first frame, and again only if the memory were replaced by growing.
EM_JS(void, put_canvas, (const char *where, const uint8_t *rgba, int w, int h), {
    if (!Module.picture || Module.picture.image.data.buffer != HEAPU8.buffer) {
        const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4);
        Module.picture = {
            context : document.querySelector(UTF8ToString(where)).getContext('2d'),
            image : new ImageData(pixels, w, h)
        };
    }
    Module.picture.context.putImageData(Module.picture.image, 0, 0);
});

void canvas_present() { put_canvas(target, &canvas[0][0][0], canvasw, canvash); }

// The page hears of every frame on the canvas, so what it shows beside the picture (and a test waiting
// for keys to be handled) follows the frames, numbered from 1. Every frame ends in a copy, so the canvas
// is the one the copy found, not looked up again each frame.
EM_JS(void, tell_frame, (int n),
      { Module.picture.context.canvas.dispatchEvent(new CustomEvent('frame', {detail : n})); });

static int frames;
static long posted; // redisplay requests so far: a key the program acted on asked for one

static EM_BOOL drawframe(double, void *) {
    frame = 0;
    window_display();
    tell_frame(++frames);
    return EM_FALSE;
}

// Any number of requests between two animation frames make one redraw, as GLUT coalesces them.
void glutPostRedisplay() {
    ++posted;
    if (frame == 0) frame = emscripten_request_animation_frame(drawframe, nullptr);
}

// The browser's named keys that GLUT knows: the special keys, and the control characters it hands to the
// keyboard callback. Tab is left to the page, so the keyboard can still move on to the buttons.
struct namedkey {
    const char *key;
    int code;
    bool isspecial;
};
// clang-format off
static const namedkey named[] = {
    {"ArrowLeft", GLUT_KEY_LEFT, true},   {"ArrowRight", GLUT_KEY_RIGHT, true},
    {"ArrowUp", GLUT_KEY_UP, true},       {"ArrowDown", GLUT_KEY_DOWN, true},
    {"PageUp", GLUT_KEY_PAGE_UP, true},   {"PageDown", GLUT_KEY_PAGE_DOWN, true},
    {"Home", GLUT_KEY_HOME, true},        {"End", GLUT_KEY_END, true},
    {"Insert", GLUT_KEY_INSERT, true},    {"F1", GLUT_KEY_F1, true},
    {"F2", GLUT_KEY_F2, true},            {"F3", GLUT_KEY_F3, true},
    {"F4", GLUT_KEY_F4, true},            {"F5", GLUT_KEY_F5, true},
    {"F6", GLUT_KEY_F6, true},            {"F7", GLUT_KEY_F7, true},
    {"F8", GLUT_KEY_F8, true},            {"F9", GLUT_KEY_F9, true},
    {"F10", GLUT_KEY_F10, true},          {"F11", GLUT_KEY_F11, true},
    {"F12", GLUT_KEY_F12, true},          {"Escape", 27, false},
    {"Backspace", 8, false},              {"Enter", 13, false},
    {"Delete", 127, false}};
// clang-format on

static const namedkey *lookup(const char *key) {
    for (const auto &k : named)
        if (std::strcmp(k.key, key) == 0) return &k;
    return nullptr;
}

// A key that is one character from Latin-1 (one or two bytes of UTF-8): its code; anything longer is a
// named key or a character GLUT's 8-bit callback cannot carry.
static bool character(const char *key, int &code) {
    const auto *u = reinterpret_cast<const unsigned char *>(key);
    if (u[0] != 0 && u[0] < 0x80 && u[1] == 0) return code = u[0], true;
    if ((u[0] == 0xc2 || u[0] == 0xc3) && (u[1] & 0xc0) == 0x80 && u[2] == 0)
        return code = (u[0] & 0x03) << 6 | (u[1] & 0x3f), true;
    return false;
}

// Every keydown counts, auto-repeats too, as GLUT delivers them. Keys held with Ctrl, Alt or Meta belong to
// the browser (copy, reload, tab switching, ...) and never reach the program. Every other key does, and it is
// taken from the browser only when the program acted on it, which the program shows by asking for a redraw:
// a key it ignores (PageDown, Space, the function keys, Left at the smallest f) keeps its browser meaning, so
// the page still scrolls from the keyboard. A quit key ends the program inside the callback.
static EM_BOOL keydown(int, const EmscriptenKeyboardEvent *e, void *) {
    if (e->ctrlKey != 0 || e->altKey != 0 || e->metaKey != 0) return EM_FALSE;
    const long before = posted;
    const namedkey *k = lookup(e->key);
    int code = 0;
    if (k != nullptr && k->isspecial)
        window_special(k->code, 0, 0);
    else if (k != nullptr)
        window_key(static_cast<unsigned char>(k->code), 0, 0);
    else if (character(e->key, code))
        window_key(static_cast<unsigned char>(code), 0, 0);
    return posted != before ? EM_TRUE : EM_FALSE;
}

// exit() takes the key listener off the canvas (the runtime's own duty), but a frame asked for before it
// would still be drawn: the process ends without another frame.
static void cancelframe() {
    if (frame != 0) emscripten_cancel_animation_frame(frame);
    frame = 0;
}

void glutInit(int *, char **) {}

// The window is shaped before its first frame; then main's stack is given up and the program lives on in the
// page's events until exit().
void glutMainLoop() {
    window_reshape(window_w, window_h);
    emscripten_set_keydown_callback(target, nullptr, EM_FALSE, keydown);
    std::atexit(cancelframe);
    glutPostRedisplay();
    emscripten_unwind_to_js_event_loop();
}

// Draws a frame at once, outside the animation frames; the benchmark times it.
extern "C" EMSCRIPTEN_KEEPALIVE void tidalscope_frame() { window_display(); }
