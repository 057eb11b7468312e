// A lean OpenGL/GLUT stand-in for the fuzz targets: the point commands as letters and the vertices in order.
// Colour settings are only counted, since the tracer sets one for every cell and level.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace fgl {

extern std::string ops;                      // 'S' glPointSize, 'B' glBegin, 'V' glVertex2i, 'E' glEnd
extern std::vector<std::pair<int, int>> pts; // every vertex, in order
extern long colours;                         // glColor4f calls
extern bool odd; // a point size other than 1, a glBegin other than GL_POINTS or an alpha other than 1

void reset();

} // namespace fgl
