// The 16-colour palette and text in GLUT's 9 x 15 bitmap font.
#include "raster/raster.h"
#include <GL/freeglut.h>
#include <cstring>

static const double palette[16][3] = {
    {1.0, 0.2, 0.2}, {0.0, 1.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 1.0, 0.0},
    {0.0, 1.0, 0.0}, {0.0, 0.0, 0.6}, {0.0, 0.0, 0.8}, {0.0, 0.1, 1.0}, {0.0, 0.4, 1.0}, {0.0, 0.7, 1.0},
    {0.0, 0.9, 0.0}, {0.6, 1.0, 0.0}, {1.0, 1.0, 0.3}, {1.0, 1.0, 1.0},
};

void setcolor(int index) {
    const unsigned k = static_cast<unsigned>(index) > 15 ? 1 : static_cast<unsigned>(index); // 1 is green
    glColor4f(static_cast<float>(palette[k][0]), static_cast<float>(palette[k][1]),
              static_cast<float>(palette[k][2]), 1.0f);
}

void render_string(int x, int y, const char *text) {
    glRasterPos2i(x, y); // the colour in force now is the text's colour
    const size_t n = std::strlen(text);
    for (size_t i = 0; i < n; ++i)
        glutBitmapCharacter(GLUT_BITMAP_9_BY_15, static_cast<unsigned char>(text[i]));
}
