// The frame cycle: each redraw starts from a black canvas and the current settings.
#include "app/app.h"
#include "model/model.h"
#include "plot/plot.h"
#include <GL/gl.h>

void display() {
    glClear(GL_COLOR_BUFFER_BIT);
    model_update();
    contour();
    panel();
    glFlush(); // single-buffered: the frame is already in the visible buffer
}
