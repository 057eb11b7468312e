// Records the program's OpenGL and GLUT calls in place of the real libraries (linked instead of them).
#include "gl_recorder.h"
#include <GL/glut.h>
#include <GL/gl.h>

void *glutBitmap9By15; // GLUT_BITMAP_9_BY_15 is this variable's address

namespace rec {

std::vector<Call> calls;
void *font;
static Rgb current{1, 1, 1};
// The canvas is indexed [y][x], 600 rows by 800 columns; set marks which of its pixels a vertex
// has drawn.
static Rgb canvas[600][800];
static bool set[600][800];
static std::vector<int> touched; // pixels to clear on reset, so a reset costs what the test drew

// Arguments not given are recorded as 0, so every Call carries six values.
static void add(Op op, double a = 0, double b = 0, double c = 0, double d = 0, double e = 0, double g = 0) {
    calls.push_back(Call{op, {a, b, c, d, e, g}});
}

void reset() {
    calls.clear();
    font = nullptr;
    current = Rgb{1, 1, 1};
    // Each stored index k is y * 800 + x, so k / 800 gives the row and k % 800 the column: pixel
    // (5, 2) is stored as 1605.
    for (int k : touched) canvas[k / 800][k % 800] = Rgb{0, 0, 0}, set[k / 800][k % 800] = false;
    touched.clear();
}

static bool inside(int x, int y) { return x >= 0 && x < 800 && y >= 0 && y < 600; }
bool lit(int x, int y) { return inside(x, y) && set[y][x]; }
Rgb pixel(int x, int y) { return inside(x, y) ? canvas[y][x] : Rgb{0, 0, 0}; }

// Every Vertex call is listed in call order, including those that fell outside the canvas.
std::vector<std::pair<int, int>> points() {
    std::vector<std::pair<int, int>> p;
    for (const Call &c : calls)
        if (c.op == Vertex) p.emplace_back(static_cast<int>(c.v[0]), static_cast<int>(c.v[1]));
    return p;
}

// Each RasterPos starts a new text with the colour that was current then; the Char calls after it
// append to that text, and any Char before the first RasterPos is dropped.
std::vector<Text> texts() {
    std::vector<Text> t;
    for (const Call &c : calls) {
        if (c.op == RasterPos)
            t.push_back(Text{
                static_cast<int>(c.v[0]), static_cast<int>(c.v[1]),
                Rgb{static_cast<float>(c.v[2]), static_cast<float>(c.v[3]), static_cast<float>(c.v[4])}, ""});
        else if (c.op == Char && !t.empty())
            t.back().s += static_cast<char>(static_cast<int>(c.v[0]));
    }
    return t;
}

std::string ops() {
    // The letter is picked by the op's value, so this string's order must follow Op's.
    static const char letter[] = "XKOWIcSBEVPCFR";
    std::string s;
    for (const Call &c : calls) s += letter[c.op];
    return s;
}

std::vector<Call> only(Op op) {
    std::vector<Call> r;
    for (const Call &c : calls)
        if (c.op == op) r.push_back(c);
    return r;
}

} // namespace rec

using namespace rec;

void glClear(GLbitfield mask) { add(Clear, mask); }
void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) { add(ClearColor, r, g, b, a); }
void glOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    add(Ortho, l, r, b, t, n, f);
}
void glViewport(GLint x, GLint y, GLsizei w, GLsizei h) { add(Viewport, x, y, w, h); }
void glLoadIdentity() { add(LoadIdentity); }
void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    // Alpha is recorded with the call but left out of the colour that later vertices and raster
    // positions take.
    current = Rgb{r, g, b};
    add(Color, r, g, b, a);
}
void glPointSize(GLfloat s) { add(PointSize, s); }
void glBegin(GLenum mode) { add(Begin, mode); }
void glEnd() { add(End); }
void glVertex2i(GLint x, GLint y) {
    if (inside(x, y)) {
        // Only a pixel's first drawing is listed, so reset clears each pixel once however often it
        // was drawn.
        if (!set[y][x]) touched.push_back(y * 800 + x);
        canvas[y][x] = current, set[y][x] = true;
    }
    add(Vertex, x, y);
}
// The current colour goes into v[2] to v[4], where texts reads it back.
void glRasterPos2i(GLint x, GLint y) { add(RasterPos, x, y, current.r, current.g, current.b); }
void glFlush() { add(Flush); }
void glutBitmapCharacter(void *f, int c) {
    font = f;
    add(Char, c);
}
void glutPostRedisplay() { add(PostRedisplay); }
