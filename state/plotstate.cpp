// The one definition of every plot state variable, and the start state.
#include "state/plotstate.h"

double xmin, xmax, ymax, eps, scale;
int ixc, iyc;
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
}
