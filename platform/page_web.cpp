// The page's questions exported to JavaScript: page_NAME wraps pgNAME, reached as program._page_NAME().
// The page reads nothing else of the program.
#include "app/page.h"
#include <emscripten/emscripten.h>

extern "C" {
EMSCRIPTEN_KEEPALIVE double page_f() { return pgf(); }
EMSCRIPTEN_KEEPALIVE int page_view() { return pgview(); }
EMSCRIPTEN_KEEPALIVE int page_labels() { return pglabels(); }
EMSCRIPTEN_KEEPALIVE int page_setf(double v) { return pgsetf(v); }
EMSCRIPTEN_KEEPALIVE int page_setview(int v) { return pgsetview(v); }
EMSCRIPTEN_KEEPALIVE int page_setlabels(int on) { return pgsetlabels(on); }
EMSCRIPTEN_KEEPALIVE const char *page_ftext() { return pgftext(); }
EMSCRIPTEN_KEEPALIVE const char *page_row(int i) { return pgrow(i); }
EMSCRIPTEN_KEEPALIVE double page_worldx(double px) { return pgworldx(px); }
EMSCRIPTEN_KEEPALIVE double page_worldy(double py) { return pgworldy(py); }
EMSCRIPTEN_KEEPALIVE int page_inplot(double px, double py) { return pginplot(px, py); }
EMSCRIPTEN_KEEPALIVE double page_pot(double x, double y) { return pgpot(x, y); }
EMSCRIPTEN_KEEPALIVE int page_levels() { return pglevels(); }
EMSCRIPTEN_KEEPALIVE double page_level(int i) { return pglevel(i); }
EMSCRIPTEN_KEEPALIVE int page_colour(int i) { return pgcolour(i); }
EMSCRIPTEN_KEEPALIVE double page_rgb(int k, int c) { return pgrgb(k, c); }
EMSCRIPTEN_KEEPALIVE int page_reach(double x, double y, int i) { return pgreach(x, y, i); }
EMSCRIPTEN_KEEPALIVE double page_jacobi(double u) { return pgjacobi(u); }
}
