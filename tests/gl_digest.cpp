// Digests the program's OpenGL and GLUT calls in place of the real libraries (linked instead of them).
#include "gl_digest.h"
#include <GL/glut.h>
#include <GL/gl.h>
#include <cstring>
#include <initializer_list>
#include <sstream>

void *glutBitmap9By15; // GLUT_BITMAP_9_BY_15 is this variable's address

namespace gld {

uint64_t digest;
long count;
long limit;
static std::string noted; // the call numbered limit

void reset(long upto) {
    digest = 0xcbf29ce484222325ULL, count = 0, limit = upto;
    noted = "(none)";
}

std::string last() { return noted; }

static uint64_t rotl(uint64_t w, int n) { return (w << n) | (w >> (64 - n)); }

// Rotating before each multiply carries a change in the high bits back down into later calls.
static void mix(uint64_t w) { digest = (rotl(digest, 23) ^ w) * 0x9e3779b97f4a7c15ULL; }

// A call's kind and up to 128 bits of arguments folded into one word off the digest's chain of
// multiplies, so the millions of colour settings cost one step each.
static void mix(uint64_t kind, uint64_t w1, uint64_t w2) {
    mix(kind * 0xd6e8feb86659fd93ULL ^ w1 * 0xff51afd7ed558ccdULL ^ rotl(w2 * 0xc4ceb9fe1a85ec53ULL, 32));
}

static uint64_t bits(float v) {
    uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

static uint64_t bits(double v) {
    uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

static uint64_t pair(uint64_t lo, uint64_t hi) { return (lo & 0xffffffffULL) | hi << 32; }

// Counts the call; false once the limit is reached, the call then left out.
static bool take() {
    if (count >= limit) return false;
    ++count;
    return true;
}

static void keep(const char *name, std::initializer_list<double> args) {
    std::ostringstream s;
    s.precision(9);
    s << name << '(';
    for (const double *a = args.begin(); a != args.end(); ++a) s << (a == args.begin() ? "" : ", ") << *a;
    s << ')';
    noted = s.str();
}

// Keeps the call as text when it is the one a search for the first difference asked for.
static void note(const char *name, std::initializer_list<double> args) {
    if (count == limit) keep(name, args);
}

} // namespace gld

using namespace gld;

static uint64_t ints(int x, int y) { return pair(static_cast<uint32_t>(x), static_cast<uint32_t>(y)); }

void glClear(GLbitfield mask) {
    if (!take()) return;
    mix(1, mask, 0);
    note("glClear", {static_cast<double>(mask)});
}

void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
    if (!take()) return;
    mix(2, pair(bits(r), bits(g)), pair(bits(b), bits(a)));
    note("glClearColor", {r, g, b, a});
}

void glOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    if (!take()) return;
    mix(3, bits(l), bits(r));
    mix(3, bits(b), bits(t));
    mix(3, bits(n), bits(f));
    note("glOrtho", {l, r, b, t, n, f});
}

void glViewport(GLint x, GLint y, GLsizei w, GLsizei h) {
    if (!take()) return;
    mix(4, ints(x, y), ints(w, h));
    note("glViewport",
         {static_cast<double>(x), static_cast<double>(y), static_cast<double>(w), static_cast<double>(h)});
}

void glLoadIdentity() {
    if (!take()) return;
    mix(5, 0, 0);
    note("glLoadIdentity", {});
}

void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    if (!take()) return;
    mix(6, pair(bits(r), bits(g)), pair(bits(b), bits(a)));
    note("glColor4f", {r, g, b, a});
}

void glPointSize(GLfloat s) {
    if (!take()) return;
    mix(7, bits(s), 0);
    note("glPointSize", {s});
}

void glBegin(GLenum mode) {
    if (!take()) return;
    mix(8, mode, 0);
    note("glBegin", {static_cast<double>(mode)});
}

void glEnd() {
    if (!take()) return;
    mix(9, 0, 0);
    note("glEnd", {});
}

void glVertex2i(GLint x, GLint y) {
    if (!take()) return;
    mix(10, ints(x, y), 0);
    note("glVertex2i", {static_cast<double>(x), static_cast<double>(y)});
}

void glRasterPos2i(GLint x, GLint y) {
    if (!take()) return;
    mix(11, ints(x, y), 0);
    note("glRasterPos2i", {static_cast<double>(x), static_cast<double>(y)});
}

void glFlush() {
    if (!take()) return;
    mix(12, 0, 0);
    note("glFlush", {});
}

void glutBitmapCharacter(void *font, int c) {
    if (!take()) return;
    mix(13, reinterpret_cast<uintptr_t>(font), static_cast<uint32_t>(c));
    note("glutBitmapCharacter", {static_cast<double>(c)});
}

void glutPostRedisplay() {
    if (!take()) return;
    mix(14, 0, 0);
    note("glutPostRedisplay", {});
}
