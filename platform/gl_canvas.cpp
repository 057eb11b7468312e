// The OpenGL calls the program makes, and GLUT's bitmap text, drawn into the software canvas. The program
// keeps one unit per pixel (vertex (x, y) is column x, row y from the top), so that is the only transform
// honoured here; matrices, point sizes and primitive modes other than points are not implemented.
#include "platform/canvas.h"
#include "platform/font9x15.h"
#include <GL/gl.h>
#include <GL/glut.h>
#include <cmath>
#include <cstring>

uint8_t canvas[canvash][canvasw][4];
int canvas_winw = canvasw, canvas_winh = canvash;
void *glutBitmap9By15; // GLUT_BITMAP_9_BY_15 is this variable's address

// Colours change far more often than points are drawn (the tracer sets one for every level of every cell),
// so glColor4f only keeps the components; the pixel is formed when a point or text needs it.
static float ink[3];                     // colour as the program set it
static bool inkseen;                     // no colour was set since inkpixel was last checked against ink
static float inked[3] = {NAN, NAN, NAN}; // the colour inkpixel was formed from; NaN equals none
static uint32_t inkpixel;
static unsigned clipw = canvasw, cliph = canvash; // the window cut to the canvas
static int rx, ry;                                // raster position
static bool rvalid;                               // a raster position outside the window draws no text
static uint32_t textpixel; // text takes the colour in force when its raster position is set

uint8_t canvas_byte(float c) {
    const float scaled = c * 255.0f;
    return static_cast<uint8_t>(std::nearbyint(std::fmin(std::fmax(scaled, 0.0f), 255.0f)));
}

// A colour as one pixel's four bytes, written in one store.
static uint32_t pixel(float r, float g, float b) {
    const uint8_t rgba[4] = {canvas_byte(r), canvas_byte(g), canvas_byte(b), 255};
    uint32_t p;
    std::memcpy(&p, rgba, sizeof p);
    return p;
}

// Formed again only when the colour set differs from the last one formed (most levels share a band's). Out of
// line, so that the test every point makes stays small enough to be inlined into the line loops.
[[gnu::noinline]] static void checkink() {
    if (!(ink[0] == inked[0] && ink[1] == inked[1] && ink[2] == inked[2])) {
        inkpixel = pixel(ink[0], ink[1], ink[2]);
        std::memcpy(inked, ink, sizeof ink);
    }
    inkseen = true;
}

// Every point asks, so the usual answer, no colour set since the last point, is one test.
static uint32_t currentpixel() {
    if (!inkseen) checkink();
    return inkpixel;
}

// One unsigned comparison per axis refuses negative coordinates too.
static bool inwindow(int x, int y) {
    return static_cast<unsigned>(x) < clipw && static_cast<unsigned>(y) < cliph;
}

static void put(int x, int y, uint32_t p) { std::memcpy(canvas[y][x], &p, sizeof p); }

static uint32_t clearpixel = pixel(0, 0, 0); // black until the program sets a clear colour

void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf) { clearpixel = pixel(r, g, b); }

void glClear(GLbitfield mask) {
    if ((mask & GL_COLOR_BUFFER_BIT) == 0) return;
    for (int x = 0; x < canvasw; ++x) put(x, 0, clearpixel);
    for (int y = 1; y < canvash; ++y)
        std::memcpy(canvas[y], canvas[0], sizeof canvas[0]); // row by row is quicker
}

void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat) {
    ink[0] = r, ink[1] = g, ink[2] = b, inkseen = false;
}

void glVertex2i(GLint x, GLint y) {
    if (inwindow(x, y)) put(x, y, currentpixel());
}

void glRasterPos2i(GLint x, GLint y) {
    rx = x, ry = y, rvalid = inwindow(x, y);
    textpixel = currentpixel();
}

void glutBitmapCharacter(void *font, int c) {
    if (font != GLUT_BITMAP_9_BY_15 || c < 0 || c > 255) return;
    if (rvalid)
        for (int r = 0; r < fontrows; ++r)
            for (unsigned bits = font9x15[c][r]; bits != 0; bits &= bits - 1) { // the lit pixels only
                const int x = rx + __builtin_ctz(bits), y = ry + fonttop + r;
                if (inwindow(x, y)) put(x, y, textpixel);
            }
    rx += 9;
}

static unsigned cut(GLsizei size, int limit) {
    return static_cast<unsigned>(size < 0 ? 0 : size < limit ? size : limit);
}

void glViewport(GLint, GLint, GLsizei w, GLsizei h) {
    canvas_winw = w, canvas_winh = h;
    clipw = cut(w, canvasw), cliph = cut(h, canvash);
}
void glFlush() { canvas_present(); }

// Calls that change nothing the canvas keeps.
void glOrtho(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble) {}
void glLoadIdentity() {}
void glPointSize(GLfloat) {}
void glBegin(GLenum) {}
void glEnd() {}
