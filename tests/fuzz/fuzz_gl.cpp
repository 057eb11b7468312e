// Defines the OpenGL/GLUT calls the rasterisers and the palette make, recording only what the fuzz targets
// check; linked in place of the real libraries.
#include "fuzz_gl.h"
#include <GL/glut.h>
#include <GL/gl.h>

void *glutBitmap9By15; // GLUT_BITMAP_9_BY_15 is this variable's address

namespace fgl {

std::string ops;
std::vector<std::pair<int, int>> pts;
long colours;
bool odd;

void reset() {
    ops.clear();
    pts.clear();
    colours = 0;
    odd = false;
}

} // namespace fgl

using namespace fgl;

void glPointSize(GLfloat s) {
    odd = odd || s != 1.0f;
    ops += 'S';
}
void glBegin(GLenum mode) {
    odd = odd || mode != GL_POINTS;
    ops += 'B';
}
void glEnd() { ops += 'E'; }
void glVertex2i(GLint x, GLint y) {
    ops += 'V';
    pts.emplace_back(x, y);
}
void glColor4f(GLfloat, GLfloat, GLfloat, GLfloat a) {
    odd = odd || a != 1.0f;
    ++colours;
}
void glRasterPos2i(GLint, GLint) { ops += 'R'; }
void glutBitmapCharacter(void *, int) { ops += 'C'; }
