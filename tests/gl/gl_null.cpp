// Do-nothing OpenGL and GLUT, linked in their place to time or count what the program itself does. Built
// with link-time optimisation, so each call of the surface is the empty function it stands for.
#include "gl_surface.h"

void gl::take(Op, double, double, double, double, double, double) {}
