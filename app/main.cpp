// Entry point: the settings, the window, the key help and the GLUT main loop.
#include "app/app.h"
#include "state/plotstate.h"
#include "raster/raster.h"
#include <GL/glut.h>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
    startstate();
    // position and size before glutInit, so a -geometry given on the command line wins
    glutInitWindowPosition(100, 100);
    glutInitWindowSize(800, 600);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_SINGLE);
    glutCreateWindow("Tidalscope");
    // the help comes after the window exists, so a failed start prints none
    std::puts("Left/Right keys to change mass M2");
    std::puts("[1]: normal contours  [2]: Lagrangian points");
    std::puts("[L]: show/hide labels");
    std::puts("Press ESC key to close the window");
    std::fflush(stdout); // seen at once even when stdout is a pipe
    init();
    glutDisplayFunc(display);
    glutReshapeFunc(resize);
    glutKeyboardFunc(keyboard);
    glutSpecialFunc(specialkey);
    glutMainLoop();
    std::exit(0);
}
