// The one definition of every plot state variable, and the start state.
#include "state/plotstate.h"

double xmin, xmax, ymax, eps, scale;
int ixc, iyc;
double zoom = 1, zcx, zcy; // the whole picture even before startstate, for code that never calls it
double f;
int cont, label;
double xa, xb, xl1, xl2, xl3, xl4, yl4;
int level;
double fl[maxlev], cl[maxlev];
double ff[ffrows][ffcols];

void startstate() {
    xmin = -1.5, xmax = 1.5, ymax = 1.5, eps = 1e-8;
    ixc = 500, iyc = 300, scale = 180;
    f = 0.1, cont = 1, label = 1;
    zoom = 1, zcx = 0, zcy = 0;
}

void setf(double v) {
    if (zcy == 0 && zcx == -f) zcx = -v;
    if (zcy == 0 && zcx == 1 - f) zcx = 1 - v;
    f = v;
}

int setzoom(double z, double x, double y) {
    // written so that a NaN fails every test
    if (!(z >= 1 && z <= maxzoom && x >= xmin && x <= xmax && y >= -ymax && y <= ymax)) return 0;
    zoom = z, zcx = x, zcy = y;
    return 1;
}
