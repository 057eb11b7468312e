// The keyboard callbacks. They only change the settings and ask for a redraw; display does the drawing.
#include "app/app.h"
#include "state/plotstate.h"
#include <GL/glut.h>
#include <cstdint>
#include <cstdlib>

void keyboard(unsigned char key, int, int) {
    switch (key) {
    case 27:
    case 'Q':
    case 'q': std::exit(0);
    case '1': cont = 1; break;
    case '2': cont = 2; break;
    case 'L':
    case 'l': label = label == 0 ? 1 : 0; break;
    default: return;
    }
    glutPostRedisplay();
}

// Snapped to a whole number of thousandths and multiplied (not divided), so f is always exactly k * 0.001.
double fstep(double v) { return static_cast<int32_t>(v * 1000 + 0.5) * 0.001; }

void specialkey(int key, int, int) {
    double v;
    if (key == GLUT_KEY_LEFT && f > 0.00101)
        v = f - 0.001;
    else if (key == GLUT_KEY_RIGHT && f < 0.4999)
        v = f + 0.001;
    else
        return;
    setf(fstep(v));
    glutPostRedisplay();
}
