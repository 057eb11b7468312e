// Do-nothing OpenGL and GLUT, linked in their place to time or count what the program itself does.
#include <GL/glut.h>
#include <GL/gl.h>

void *glutBitmap9By15;

void glClear(GLbitfield) {}
void glClearColor(GLclampf, GLclampf, GLclampf, GLclampf) {}
void glOrtho(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble) {}
void glViewport(GLint, GLint, GLsizei, GLsizei) {}
void glLoadIdentity() {}
void glColor4f(GLfloat, GLfloat, GLfloat, GLfloat) {}
void glPointSize(GLfloat) {}
void glBegin(GLenum) {}
void glEnd() {}
void glVertex2i(GLint, GLint) {}
void glRasterPos2i(GLint, GLint) {}
void glFlush() {}
void glutBitmapCharacter(void *, int) {}
void glutPostRedisplay() {}
