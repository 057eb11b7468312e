// The one definition of every plot state variable; all start at zero until main sets them.
#include "app/plotstate.h"

double xmin, xmax, ymax, eps, scale;
int ixc, iyc;
double f;
int cont, label;
double xa, xb, xl1, xl2, xl3, xl4, yl4;
int level;
double fl[maxlev], cl[maxlev];
double ff[ffrows][ffcols];
