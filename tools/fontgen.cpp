// Writes platform/font9x15.h: every character of GLUT's 9 x 15 bitmap font drawn in a real window and read
// back, so the software canvas draws text with exactly the pixels the desktop window shows.
#include <GL/glut.h>
#include <cstdio>
#include <cstdlib>
#include <vector>

static const int width = 800, height = 600;
// Cells wider and taller than a glyph, so a glyph that strayed out of its 9-column cell would still be seen.
static const int left = 3, right = 12, up = 16, down = 6, pitchx = 24, pitchy = 26, percol = 32;
// The table's box: columns 0-15 from the raster position, rows top to top + rows - 1 (downward).
static const int top = -12, rows = 16;

static int cellx(int c) { return 20 + pitchx * (c % percol); }
static int celly(int c) { return 40 + pitchy * (c / percol); }

static void reshape(int w, int h) {
    glViewport(0, 0, w, h);
    glLoadIdentity();
    glOrtho(-0.5, w - 0.5, h - 0.5, -0.5, -1, 1); // vertex (x, y) on the centre of column x, row y
}

// Whether glyph c lit the pixel dx, dy from its raster position (rows counted downward).
static bool lit(const std::vector<unsigned char> &rgb, int c, int dx, int dy) {
    const int x = cellx(c) + dx, row = height - 1 - (celly(c) + dy); // GL rows count upward
    return rgb[static_cast<size_t>(row * width + x) * 3] != 0;
}

// The glyph's rows as bits; exits if it lights anything in its cell outside the table's box.
static void glyph(const std::vector<unsigned char> &rgb, int c, unsigned (&b)[rows]) {
    for (int dy = -up; dy <= down; ++dy)
        for (int dx = -left; dx <= right; ++dx) {
            if (!lit(rgb, c, dx, dy)) continue;
            if (dx < 0 || dx > 15 || dy < top || dy >= top + rows) {
                std::fprintf(stderr, "fontgen: glyph %d lights (%d, %d), outside the table\n", c, dx, dy);
                std::exit(1);
            }
            b[dy - top] |= 1u << dx;
        }
}

static void print(const std::vector<unsigned char> &rgb) {
    std::printf(
        "// GLUT's 9 x 15 bitmap font as a real window draws it, written by tools/fontgen.cpp; do not edit."
        "\n#pragma once\n#include <cstdint>\n\n");
    std::printf(
        "// Row r of glyph c is the row fonttop + r from the raster position (rows counted downward);\n"
        "// bit k lights the column k to the right of it.\n");
    std::printf("constexpr int fonttop = %d, fontrows = %d;\n", top, rows);
    std::printf("// clang-format off\nconstexpr uint16_t font9x15[256][fontrows] = {\n");
    for (int c = 0; c < 256; ++c) {
        unsigned b[rows] = {};
        glyph(rgb, c, b);
        std::printf("    {");
        for (int r = 0; r < rows; ++r) std::printf("0x%03x%s", b[r], r + 1 < rows ? ", " : "");
        std::printf("}, // %d\n", c);
    }
    std::printf("};\n// clang-format on\n");
}

static void draw() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4f(1, 1, 1, 1);
    for (int c = 1; c < 256; ++c) { // 0 ends a string, so no text ever draws it
        glRasterPos2i(cellx(c), celly(c));
        glutBitmapCharacter(GLUT_BITMAP_9_BY_15, c);
    }
    glFinish();
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_FRONT);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    print(rgb);
    std::fflush(stdout);
    std::exit(0);
}

int main(int argc, char **argv) {
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(width, height);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_SINGLE);
    glutCreateWindow("fontgen");
    glutDisplayFunc(draw);
    glutReshapeFunc(reshape);
    glutMainLoop();
    return 0;
}
