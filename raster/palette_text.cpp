// The 16-colour palette and text in GLUT's 9 x 15 bitmap font.
#include "raster/raster.h"
#include <GL/glut.h>
#include <cstring>

static constexpr double palette[16][3] = {
    {1.0, 0.2, 0.2}, {0.0, 1.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 1.0, 0.0},
    {0.0, 1.0, 0.0}, {0.0, 0.0, 0.6}, {0.0, 0.0, 0.8}, {0.0, 0.1, 1.0}, {0.0, 0.4, 1.0}, {0.0, 0.7, 1.0},
    {0.0, 0.9, 0.0}, {0.6, 1.0, 0.0}, {1.0, 1.0, 0.3}, {1.0, 1.0, 1.0},
};

// The table in OpenGL's single precision, each component rounded as a cast at run time rounds it.
static constexpr std::array<std::array<float, 3>, 16> singles() {
    std::array<std::array<float, 3>, 16> s{};
    for (int k = 0; k < 16; ++k)
        for (int c = 0; c < 3; ++c) s[k][c] = static_cast<float>(palette[k][c]);
    return s;
}

// Converted by the compiler, so a colour is only looked up: by setcolor, and by the tracer once a level and
// frame.
constexpr std::array<std::array<float, 3>, 16> glpalette = singles();

void render_string(int x, int y, const char *text) {
    glRasterPos2i(x, y); // the colour in force now is the text's colour
    const size_t n = std::strlen(text);
    for (size_t i = 0; i < n; ++i)
        glutBitmapCharacter(GLUT_BITMAP_9_BY_15, static_cast<unsigned char>(text[i]));
}
