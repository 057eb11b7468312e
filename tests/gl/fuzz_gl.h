// A lean OpenGL/GLUT stand-in for the fuzz targets: the calls as letters of gl::Op and the vertices in order.
// Colour settings are only counted, since the tracer sets one for every cell and level.
#pragma once
#include "gl_surface.h"
#include <string>
#include <utility>
#include <vector>

namespace fgl {

extern std::string ops;                      // every call but glColor4f, e.g. "SBVVE", text as "PCC"
extern std::vector<std::pair<int, int>> pts; // every vertex, in order
extern long colours;                         // glColor4f calls
extern bool odd; // a point size other than 1, a glBegin other than GL_POINTS or an alpha other than 1

void reset();

} // namespace fgl
