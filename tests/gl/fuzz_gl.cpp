// The fuzz targets' stand-in for OpenGL/GLUT: records only what they check; linked in place of the real
// libraries.
#include "fuzz_gl.h"
#include <GL/gl.h>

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

void gl::take(Op op, double a, double b, double, double d, double, double) {
    if (op == Color) { // only counted: the tracer sets one for every cell and level
        odd = odd || d != 1.0;
        ++colours;
        return;
    }
    ops += op;
    if (op == PointSize) odd = odd || a != 1.0;
    if (op == Begin) odd = odd || a != GL_POINTS;
    if (op == Vertex) pts.emplace_back(static_cast<int>(a), static_cast<int>(b));
}
