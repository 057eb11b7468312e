// The GLUT calls that only describe the window and install callbacks, the same wherever there is no window
// system: the size and the callbacks are kept, position, display mode and title mean nothing here.
#include "platform/glut_window.h"
#include <GL/glut.h>

int winw = 300, winh = 300; // GLUT's own default size
void (*displayfn)();
void (*reshapefn)(int, int);
void (*keyfn)(unsigned char, int, int);
void (*specialfn)(int, int, int);

void glutInitWindowPosition(int, int) {}
void glutInitWindowSize(int w, int h) { winw = w, winh = h; }
void glutInitDisplayMode(unsigned int) {}
int glutCreateWindow(const char *) { return 1; }
void glutDisplayFunc(void (*callback)()) { displayfn = callback; }
void glutReshapeFunc(void (*callback)(int, int)) { reshapefn = callback; }
void glutKeyboardFunc(void (*callback)(unsigned char, int, int)) { keyfn = callback; }
void glutSpecialFunc(void (*callback)(int, int, int)) { specialfn = callback; }
