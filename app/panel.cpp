// The information panel: heading, view modes, mass fraction, coordinates and the axis numbers.
#include "app/app.h"
#include "app/plotstate.h"
#include "raster/raster.h"
#include <GL/gl.h>
#include <cstdio>

static void light() { glColor4f(0.8f, 0.8f, 0.8f, 1.0f); }
static void dark() { glColor4f(0.4f, 0.4f, 0.4f, 1.0f); }

// Number drawn over the blank columns of its template, which the glyphs leave untouched.
static void row(char (&buf)[16], int y, const char *templ, double value) {
    std::snprintf(buf, sizeof buf, "%6.3f", value);
    render_string(9, y, templ);
    render_string(45, y, buf);
}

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
    std::snprintf(buf, sizeof buf, "%5.3f", f);
    render_string(9, 75, "M2/(M1+M2): ");
    render_string(117, 75, buf);
    render_string(9, 105, "       x      y");
    row(buf, 120, "M1:         0.000", xa);
    row(buf, 135, "M2:         0.000", xb);
    row(buf, 150, "L1:         0.000", xl1);
    row(buf, 165, "L2:         0.000", xl2);
    row(buf, 180, "L3:         0.000", xl3);
    row(buf, 195, "L4:         0.866", xl4);

    render_string(774, 124, " 1");
    render_string(774, 304, " 0");
    render_string(774, 484, "-1");
    render_string(308, 590, "-1");
    render_string(488, 590, " 0");
    render_string(668, 590, " 1");
}
