// The page's questions exported to JavaScript: page_NAME wraps pgNAME, reached as program._page_NAME().
// The page reads nothing else of the program.
#include "app/page.h"
#include <emscripten/emscripten.h>

extern "C" {
// EMSCRIPTEN_KEEPALIVE keeps each of these functions in the build and exported even though no C++
// code calls them. The extern "C" block keeps their names unmangled, so the page finds each one by
// its plain name with an underscore in front. Doubles and ints cross to JavaScript as plain
// numbers, in both directions.
EMSCRIPTEN_KEEPALIVE double page_f() { return pgf(); }
EMSCRIPTEN_KEEPALIVE int page_view() { return pgview(); }
EMSCRIPTEN_KEEPALIVE int page_labels() { return pglabels(); }
// The setters pass the pg function's int result back to the page unchanged; what that result means
// is decided by the pg function, not here.
EMSCRIPTEN_KEEPALIVE int page_setf(double v) { return pgsetf(v); }
EMSCRIPTEN_KEEPALIVE int page_setview(int v) { return pgsetview(v); }
EMSCRIPTEN_KEEPALIVE int page_setlabels(int on) { return pgsetlabels(on); }
// A returned const char * reaches JavaScript only as an address into the program's memory. The
// page must read the text from there, and these wrappers neither copy it nor free it.
EMSCRIPTEN_KEEPALIVE const char *page_ftext() { return pgftext(); }
EMSCRIPTEN_KEEPALIVE const char *page_row(int row) { return pgrow(row); }
EMSCRIPTEN_KEEPALIVE double page_worldx(double px) { return pgworldx(px); }
EMSCRIPTEN_KEEPALIVE double page_worldy(double py) { return pgworldy(py); }
EMSCRIPTEN_KEEPALIVE int page_inplot(double px, double py) { return pginplot(px, py); }
EMSCRIPTEN_KEEPALIVE int page_frame(int edge) { return pgframe(edge); }
EMSCRIPTEN_KEEPALIVE double page_pot(double x, double y) { return pgpot(x, y); }
EMSCRIPTEN_KEEPALIVE int page_levels() { return pglevels(); }
EMSCRIPTEN_KEEPALIVE double page_level(int n) { return pglevel(n); }
EMSCRIPTEN_KEEPALIVE int page_palette(int n) { return pgpalette(n); }
EMSCRIPTEN_KEEPALIVE double page_rgb(int colour, int part) { return pgrgb(colour, part); }
EMSCRIPTEN_KEEPALIVE int page_reach(double x, double y, int n) { return pgreach(x, y, n); }
EMSCRIPTEN_KEEPALIVE double page_jacobi(double u) { return pgjacobi(u); }
// The arguments are passed through in the order given, with no conversion, as with every wrapper
// in this block.
EMSCRIPTEN_KEEPALIVE int page_release(double px, double py, double dpx, double dpy) {
    return pgrelease(px, py, dpx, dpy);
}
EMSCRIPTEN_KEEPALIVE int page_releaseat(double x, double y, double vx, double vy) {
    return pgreleaseat(x, y, vx, vy);
}
EMSCRIPTEN_KEEPALIVE int page_bodies() { return pgbodies(); }
EMSCRIPTEN_KEEPALIVE void page_clear() { pgclear(); }
EMSCRIPTEN_KEEPALIVE void page_advance(double t) { pgadvance(t); }
EMSCRIPTEN_KEEPALIVE double page_bodyx(int i) { return pgbodyx(i); }
EMSCRIPTEN_KEEPALIVE double page_bodyy(int i) { return pgbodyy(i); }
EMSCRIPTEN_KEEPALIVE double page_bodyt(int i) { return pgbodyt(i); }
EMSCRIPTEN_KEEPALIVE double page_bodyjacobi(int i) { return pgbodyjacobi(i); }
EMSCRIPTEN_KEEPALIVE double page_bodydrift(int i) { return pgbodydrift(i); }
EMSCRIPTEN_KEEPALIVE int page_bodyend(int i) { return pgbodyend(i); }
EMSCRIPTEN_KEEPALIVE int page_bodymoving(int i) { return pgbodymoving(i); }
EMSCRIPTEN_KEEPALIVE const char *page_bodystate(int i) { return pgbodystate(i); }
EMSCRIPTEN_KEEPALIVE double page_bodysteps(int i) { return pgbodysteps(i); }
EMSCRIPTEN_KEEPALIVE int page_curve(int i) { return pgcurve(i); }
EMSCRIPTEN_KEEPALIVE int page_curveseg(int k, int end) { return pgcurveseg(k, end); }
// A void * crosses as a number, an address in the program's memory, not as a JavaScript object.
EMSCRIPTEN_KEEPALIVE void *page_orbitroom() { return pgorbitroom(); }
EMSCRIPTEN_KEEPALIVE int page_orbitbytes() { return pgorbitbytes(); }
EMSCRIPTEN_KEEPALIVE int page_takefamily(int p, double frac, int n, int why) {
    return pgtakefamily(p, frac, n, why);
}
EMSCRIPTEN_KEEPALIVE int page_familywhy() { return pgfamilywhy(); }
EMSCRIPTEN_KEEPALIVE int page_takeorbit(int why) { return pgtakeorbit(why); }
EMSCRIPTEN_KEEPALIVE int page_maxorbits() { return pgmaxorbits(); }
EMSCRIPTEN_KEEPALIVE const char *page_orbitreason(int why) { return pgorbitreason(why); }
EMSCRIPTEN_KEEPALIVE double page_orbit(int i, int figure) { return pgorbit(i, figure); }
EMSCRIPTEN_KEEPALIVE const char *page_orbitcsv(int i) { return pgorbitcsv(i); }
EMSCRIPTEN_KEEPALIVE int page_orbitpath(int i, int n) { return pgorbitpath(i, n); }
EMSCRIPTEN_KEEPALIVE double page_pathx(int k) { return pgpathx(k); }
EMSCRIPTEN_KEEPALIVE double page_pathy(int k) { return pgpathy(k); }
EMSCRIPTEN_KEEPALIVE int page_region(double c) { return pgregion(c); }
EMSCRIPTEN_KEEPALIVE int page_regionrun(int k, int field) { return pgregionrun(k, field); }
// A new pgNAME that the page needs gets its page_NAME wrapper inside this block, so that it is
// kept and unmangled like the rest.
EMSCRIPTEN_KEEPALIVE double page_critical(int point) { return pgcritical(point); }
}
