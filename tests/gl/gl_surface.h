// The part of OpenGL and GLUT that the program calls, as the stand-ins under tests/gl/ provide it:
// gl_surface.cpp defines each of those functions once and hands every call to take(), which each stand-in
// defines its own way (record it, digest it, count it, or nothing).
#pragma once

namespace gl {

// Every call of the surface, named by a letter, so that a run of calls reads as a word ("SBVVE").
enum Op : char {
    Clear = 'X',         // glClear(mask)
    ClearColor = 'K',    // glClearColor(r, g, b, a)
    Ortho = 'O',         // glOrtho(left, right, bottom, top, near, far)
    Viewport = 'W',      // glViewport(x, y, width, height)
    LoadIdentity = 'I',  // glLoadIdentity()
    Color = 'c',         // glColor4f(r, g, b, a)
    PointSize = 'S',     // glPointSize(size)
    Begin = 'B',         // glBegin(mode)
    End = 'E',           // glEnd()
    Vertex = 'V',        // glVertex2i(x, y)
    RasterPos = 'P',     // glRasterPos2i(x, y)
    Char = 'C',          // glutBitmapCharacter(font, c): c only; the font handle is kept in font
    Flush = 'F',         // glFlush()
    PostRedisplay = 'R', // glutPostRedisplay()
};

// The function behind a letter and how many arguments take() gets for it.
struct Signature {
    const char *name; // e.g. "glVertex2i"
    int args;
};
Signature signature(Op op);

extern void *font; // the font handle of the last glutBitmapCharacter call

// One call, its arguments in GL's order (each exact as a double; those beyond the call's own are 0).
void take(Op op, double a = 0, double b = 0, double c = 0, double d = 0, double e = 0, double g = 0);

} // namespace gl
