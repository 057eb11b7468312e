// The OpenGL/GLUT stand-in for unit tests: every gl*/glut* call the program makes is recorded, and its
// points land on an 800 x 600 canvas in the colour current at the time.
#pragma once
#include "gl_surface.h"
#include <string>
#include <utility>
#include <vector>

namespace rec {

// One call: glRasterPos2i also keeps the colour in force (v[2], v[3], v[4]), which its text takes.
struct Call {
    gl::Op op;
    double v[6];
};

struct Rgb {
    float r, g, b;
    bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
};

struct Text {
    int x, y; // raster position
    Rgb colour;
    std::string s;
};

extern std::vector<Call> calls;

void reset();                              // forget all calls and the font, and clear the canvas
bool lit(int x, int y);                    // whether any point landed on the pixel
Rgb pixel(int x, int y);                   // colour of the last point there (black if none)
std::vector<std::pair<int, int>> points(); // every vertex sent, in order
std::vector<Text> texts();                 // one entry per raster position with the characters after it
std::string ops();                         // the call sequence as letters, e.g. "SBVVE"
std::vector<Call> only(gl::Op op);         // the calls of one kind, in order

} // namespace rec
