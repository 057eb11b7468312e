// Draws every printable character of GLUT's 9 x 15 bitmap font in a real window and prints, for each, the
// pixels it lit relative to its raster position; the real-window tests read texts off the screen with them.
#include <GL/glut.h>
#include <cstdio>
#include <cstdlib>
#include <vector>

static const int width = 800, height = 600;
// Cells wider and taller than a glyph, so a glyph that strayed out of its 9-column cell would still be seen.
static const int left = 3, right = 12, up = 16, down = 6, pitchx = 20, pitchy = 24, percol = 30;

static int cellx(int c) { return 20 + pitchx * ((c - 32) % percol); }
static int celly(int c) { return 40 + pitchy * ((c - 32) / percol); }

static void reshape(int w, int h) {
    glViewport(0, 0, w, h);
    glLoadIdentity();
    glOrtho(-0.5, w - 0.5, h - 0.5, -0.5, -1,
            1); // vertex (x, y) on the centre of column x, row y from the top
}

static void draw() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4f(1, 1, 1, 1);
    for (int c = 32; c < 127; ++c) {
        glRasterPos2i(cellx(c), celly(c));
        glutBitmapCharacter(GLUT_BITMAP_9_BY_15, c);
    }
    glFinish();
    std::vector<unsigned char> rgb(width * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_FRONT);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    // one line per character: its code, then dx dy of every lit pixel (rows counted downward)
    for (int c = 32; c < 127; ++c) {
        std::printf("%d", c);
        for (int dy = -up; dy <= down; ++dy)
            for (int dx = -left; dx <= right; ++dx) {
                const int x = cellx(c) + dx, row = height - 1 - (celly(c) + dy); // GL rows count upward
                if (rgb[(row * width + x) * 3] != 0) std::printf(" %d %d", dx, dy);
            }
        std::printf("\n");
    }
    std::fflush(stdout);
    std::exit(0);
}

int main(int argc, char **argv) {
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(width, height);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_SINGLE);
    glutCreateWindow("glyphs");
    glutDisplayFunc(draw);
    glutReshapeFunc(reshape);
    glutMainLoop();
    return 0;
}
