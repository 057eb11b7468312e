// The GLUT calls that only describe the window and install callbacks, the same wherever there is no window
// system: the size and the callbacks are kept, position, display mode and title mean nothing here.
#include "platform/glut_window.h"
#include <GL/glut.h>

int window_w = 300, window_h = 300; // GLUT's own default size
void (*window_display)();
void (*window_reshape)(int, int);
void (*window_key)(unsigned char, int, int);
void (*window_special)(int, int, int);

void glutInitWindowPosition(int, int) {}
void glutInitWindowSize(int w, int h) { window_w = w, window_h = h; }
void glutInitDisplayMode(unsigned int) {}
int glutCreateWindow(const char *) { return 1; }
void glutDisplayFunc(void (*callback)()) { window_display = callback; }
void glutReshapeFunc(void (*callback)(int, int)) { window_reshape = callback; }
void glutKeyboardFunc(void (*callback)(unsigned char, int, int)) { window_key = callback; }
void glutSpecialFunc(void (*callback)(int, int, int)) { window_special = callback; }
