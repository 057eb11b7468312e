// The information panel: heading, view modes, mass fraction, coordinates and the axis numbers.
#include "app/app.h"
#include "state/plotstate.h"
#include "raster/raster.h"
#include <GL/gl.h>
#include <cstdio>

static void light() { glColor4f(0.8f, 0.8f, 0.8f, 1.0f); }
static void dark() { glColor4f(0.4f, 0.4f, 0.4f, 1.0f); }

static const char *const templ[panelrows] = {"M1:         0.000", "M2:         0.000", "L1:         0.000",
                                             "L2:         0.000", "L3:         0.000", "L4:         0.866"};
static const double *const value[panelrows] = {&xa, &xb, &xl1, &xl2, &xl3, &xl4};

const char *rowtempl(int i) { return templ[i]; }

void rowx(int i, char (&buf)[16]) { std::snprintf(buf, sizeof buf, "%6.3f", *value[i]); }

void ftext(char (&buf)[16]) { std::snprintf(buf, sizeof buf, "%5.3f", f); }

void panel() {
    static const char *const one = "[1]: normal contours", *const two = "[2]: Lagrangian points";
    light();
    render_string(9, 15, "Tidalscope");
    // the active mode first and light, the other dark; neither line moves
    render_string(9, cont == 1 ? 30 : 45, cont == 1 ? one : two);
    dark();
    render_string(9, cont == 1 ? 45 : 30, cont == 1 ? two : one);
    light();

    char buf[16]; // every number is formatted here just before it is drawn
    ftext(buf);
    render_string(9, 75, "M2/(M1+M2): ");
    render_string(117, 75, buf);
    render_string(9, 105, "       x      y");
    for (int i = 0; i < panelrows; ++i) { // the number over the blank columns of its template
        rowx(i, buf);
        render_string(9, 120 + 15 * i, templ[i]);
        render_string(45, 120 + 15 * i, buf);
    }

    if (!wholeview()) return; // these numbers are the whole picture's
    render_string(774, 124, " 1");
    render_string(774, 304, " 0");
    render_string(774, 484, "-1");
    render_string(308, 590, "-1");
    render_string(488, 590, " 0");
    render_string(668, 590, " 1");
}
