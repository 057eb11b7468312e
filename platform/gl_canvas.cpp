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

static float ink[3];        // colour as the program set it
static uint8_t inkbytes[4]; // the same as pixel bytes, formed when a point or text needs it
static bool stale = true;   // colours change far more often than points are drawn
static uint8_t clearbytes[4] = {0, 0, 0, 255};
static int rx, ry;           // raster position
static bool rvalid;          // a raster position outside the window draws no text
static uint8_t textbytes[4]; // text takes the colour in force when its raster position is set

uint8_t canvas_byte(float c) {
    const float scaled = c * 255.0f;
    return static_cast<uint8_t>(std::nearbyint(std::fmin(std::fmax(scaled, 0.0f), 255.0f)));
}

static const uint8_t *inkpixel() {
    if (stale) {
        for (int k = 0; k < 3; ++k) inkbytes[k] = canvas_byte(ink[k]);
        inkbytes[3] = 255, stale = false;
    }
    return inkbytes;
}

static bool inwindow(int x, int y) {
    return x >= 0 && y >= 0 && x < canvas_winw && y < canvas_winh && x < canvasw && y < canvash;
}

static void put(int x, int y, const uint8_t *rgba) {
    uint8_t *p = canvas[y][x];
    p[0] = rgba[0], p[1] = rgba[1], p[2] = rgba[2], p[3] = 255;
}

void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf) {
    clearbytes[0] = canvas_byte(r), clearbytes[1] = canvas_byte(g), clearbytes[2] = canvas_byte(b);
}

void glClear(GLbitfield mask) {
    if ((mask & GL_COLOR_BUFFER_BIT) == 0) return;
    for (int x = 0; x < canvasw; ++x) put(x, 0, clearbytes);
    for (int y = 1; y < canvash; ++y)
        std::memcpy(canvas[y], canvas[0], sizeof canvas[0]); // row by row is quicker
}

void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat) { ink[0] = r, ink[1] = g, ink[2] = b, stale = true; }

void glVertex2i(GLint x, GLint y) {
    if (inwindow(x, y)) put(x, y, inkpixel());
}

void glRasterPos2i(GLint x, GLint y) {
    rx = x, ry = y, rvalid = inwindow(x, y);
    const uint8_t *p = inkpixel();
    for (int k = 0; k < 4; ++k) textbytes[k] = p[k];
}

void glutBitmapCharacter(void *font, int c) {
    if (font != GLUT_BITMAP_9_BY_15 || c < 0 || c > 255) return;
    if (rvalid)
        for (int r = 0; r < fontrows; ++r)
            for (int k = 0; k < 16; ++k)
                if ((font9x15[c][r] >> k & 1) != 0) {
                    const int x = rx + k, y = ry + fonttop + r;
                    if (inwindow(x, y)) put(x, y, textbytes);
                }
    rx += 9;
}

void glViewport(GLint, GLint, GLsizei w, GLsizei h) { canvas_winw = w, canvas_winh = h; }
void glFlush() { canvas_present(); }

// Calls that change nothing the canvas keeps.
void glOrtho(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble) {}
void glLoadIdentity() {}
void glPointSize(GLfloat) {}
void glBegin(GLenum) {}
void glEnd() {}
