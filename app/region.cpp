// The page's allowed region: where a body of a given Jacobi constant may not go for the current f, as runs
// of pixels inside the plot frame, and the critical constants at which its necks open.
#include "app/page.h"
#include "model/model.h"
#include "plot/plot.h"
#include "raster/raster.h"
#include "state/plotstate.h"
#include <cmath>

struct run {
    short row, first, last; // pixel row and the first and last pixels of a run along it
};
static run runs[maxruns];
static int nruns = 0;

int pgregion(double c) {
    model_update();
    nruns = 0;
    const frameedges e = plotframe();
    const double u0 = -c / 2;
    for (int py = e.top + 1; py < e.bottom; ++py) {
        const double y = worldy(py + 0.5);
        int start = -1; // first pixel of the run being found, or -1
        for (int px = e.left + 1; px <= e.right; ++px) {
            const bool out = px < e.right && pot(worldx(px + 0.5), y) > u0;
            if (out && start < 0) start = px;
            if (out || start < 0) continue;
            if (nruns == maxruns) return nruns = 0, -1;
            runs[nruns++] =
                run{static_cast<short>(py), static_cast<short>(start), static_cast<short>(px - 1)};
            start = -1;
        }
    }
    return nruns;
}

int pgregionrun(int k, int field) {
    if (k < 0 || k >= nruns || field < 0 || field > 2) return -1;
    return field == 0 ? runs[k].row : field == 1 ? runs[k].first : runs[k].last;
}

double pgcritical(int point) {
    model_update();
    const double x[] = {xl1, xl2, xl3, xl4}, y[] = {0, 0, 0, yl4};
    return point >= 0 && point < 4 ? -2 * pot(x[point], y[point]) : NAN;
}
