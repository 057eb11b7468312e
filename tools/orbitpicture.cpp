// Draws the README's pictures of the periodic orbits and of the region a Jacobi constant forbids, with the
// program's own canvas and its answers to the page: the Lagrangian view at f = 0.012 with every eighth orbit
// of the L1 and L2 families, and the same view with the region of three values of C hatched.
// orbitpicture FAMILIES.png REGION1.png REGION2.png REGION3.png; scripts/orbitpictures.sh runs it.
#include "app/app.h"
#include "app/page.h"
#include "model/orbits.h"
#include "platform/canvas.h"
#include "platform/png.h"
#include "raster/raster.h"
#include "state/plotstate.h"
#include <GL/glut.h>
#include <cmath>
#include <cstdio>

// Nothing is shown and no event loop runs: the pictures are written as they are drawn.
void canvas_present() {}
void glutPostRedisplay() {}

static void frame() {
    startstate();
    f = 0.012, cont = 2;
    resize(canvasw, canvash);
    display();
}

static int save(const char *path) {
    if (const char *why = write_png(path, canvasw, canvash)) {
        std::fprintf(stderr, "orbitpicture: cannot write %s: %s\n", path, why);
        return 1;
    }
    return 0;
}

int main(int argc, char **argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: orbitpicture FAMILIES.png REGION1.png REGION2.png REGION3.png\n");
        return 2;
    }
    init();
    frame();
    for (int p = 1; p <= 2; ++p) {
        // found here as the page's worker finds them, and handed over as the page does
        int n = 0;
        const int why = family(f, p, orbstep(f, p), static_cast<orbit *>(pgorbitroom()), maxorbits, n);
        pgtakefamily(p, f, n, why);
        for (int i = 4; i < n; i += 8) {
            const int m = pgorbitpath(i, 600);
            glColor4f(1.0f, p == 1 ? 0.8f : 0.5f, 0.2f, 1.0f);
            for (int k = 1; k < m; ++k)
                gline(static_cast<int>(pgpathx(k - 1)), static_cast<int>(pgpathy(k - 1)),
                      static_cast<int>(pgpathx(k)), static_cast<int>(pgpathy(k)));
        }
    }
    int bad = save(argv[1]);
    // between C(L1) and C(L2), between C(L2) and C(L3), between C(L3) and C(L4)
    for (int j = 0; j < 3; ++j) {
        frame();
        const int n = pgregion((pgcritical(j) + pgcritical(j + 1)) / 2);
        glColor4f(0.6f, 0.6f, 0.6f, 1.0f);
        for (int k = 0; k < n; ++k)
            for (int px = pgregionrun(k, 1); px <= pgregionrun(k, 2); ++px)
                if ((px + pgregionrun(k, 0)) % 3 == 0)
                    gline(px, pgregionrun(k, 0), px, pgregionrun(k, 0)); // hatched
        bad |= save(argv[2 + j]);
    }
    return bad;
}
