// The OpenGL and GLUT functions the program calls, defined once for every stand-in: each call goes to the
// stand-in's take() with its letter. Linked in place of the real libraries.
#include "gl_surface.h"
#include <GL/glut.h>
#include <GL/gl.h>

void *glutBitmap9By15; // GLUT_BITMAP_9_BY_15 is this variable's address

namespace gl {

void *font;

Signature signature(Op op) {
    switch (op) {
    case Clear: return {"glClear", 1};
    case ClearColor: return {"glClearColor", 4};
    case Ortho: return {"glOrtho", 6};
    case Viewport: return {"glViewport", 4};
    case LoadIdentity: return {"glLoadIdentity", 0};
    case Color: return {"glColor4f", 4};
    case PointSize: return {"glPointSize", 1};
    case Begin: return {"glBegin", 1};
    case End: return {"glEnd", 0};
    case Vertex: return {"glVertex2i", 2};
    case RasterPos: return {"glRasterPos2i", 2};
    case Char: return {"glutBitmapCharacter", 1};
    case Flush: return {"glFlush", 0};
    case PostRedisplay: return {"glutPostRedisplay", 0};
    }
    return {"?", 0};
}

} // namespace gl

using namespace gl;

void glClear(GLbitfield mask) { take(Clear, mask); }
void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) { take(ClearColor, r, g, b, a); }
void glOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    take(Ortho, l, r, b, t, n, f);
}
void glViewport(GLint x, GLint y, GLsizei w, GLsizei h) { take(Viewport, x, y, w, h); }
void glLoadIdentity() { take(LoadIdentity); }
void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { take(Color, r, g, b, a); }
void glPointSize(GLfloat s) { take(PointSize, s); }
void glBegin(GLenum mode) { take(Begin, mode); }
void glEnd() { take(End); }
void glVertex2i(GLint x, GLint y) { take(Vertex, x, y); }
void glRasterPos2i(GLint x, GLint y) { take(RasterPos, x, y); }
void glFlush() { take(Flush); }
void glutBitmapCharacter(void *f, int c) {
    font = f;
    take(Char, c);
}
void glutPostRedisplay() { take(PostRedisplay); }
