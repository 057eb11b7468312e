// Encodes the canvas as a PNG with libpng, into a file replaced all or nothing (platform/replace.h) or an
// open descriptor.
#include "platform/png.h"
#include "platform/canvas.h"
#include "platform/replace.h"
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <png.h>

// The room for libpng's own words on a failure with no errno.
struct fault {
    char *text;
    int n;
};

static void pngerror(png_structp png, png_const_charp msg) {
    const fault &f = *static_cast<const fault *>(png_get_error_ptr(png));
    std::snprintf(f.text, static_cast<size_t>(f.n), "%s", msg);
    png_longjmp(png, 1);
}

// Row y of the canvas, w pixels wide, into row: black past the canvas's edge.
static void fill(uint8_t *row, int y, int w) {
    for (int x = 0; x < w; ++x)
        for (int k = 0; k < 3; ++k) row[x * 3 + k] = x < canvasw && y < canvash ? canvas[y][x][k] : 0;
}

static bool rows(png_structp png, png_infop info, int w, int h) {
    uint8_t row[pngmax * 3];                   // one row at a time; read no more once libpng has jumped back
    if (setjmp(png_jmpbuf(png))) return false; // libpng reports its errors by jumping back here
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) fill(row, y, w), png_write_row(png, row);
    png_write_end(png, info);
    return true;
}

struct size {
    int w, h;
};

// The top-left w x h of the canvas (arg, a size) into out, flushed: the writer replace.h takes.
static bool encode(FILE *out, const void *arg, char *why, int n) {
    const size &s = *static_cast<const size *>(arg);
    std::snprintf(why, static_cast<size_t>(n), "libpng failed");
    fault f{why, n};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &f, pngerror, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    if (info != nullptr) {
        png_init_io(png, out);
        ok = rows(png, info, s.w, s.h);
    }
    png_destroy_write_struct(&png, &info);
    return ok && std::fflush(out) == 0;
}

static bool fits(int w, int h) { return w >= 1 && h >= 1 && w <= pngmax && h <= pngmax; }

const char *write_png(const char *path, int w, int h) {
    const size s{w, h};
    return fits(w, h) ? writefile(path, encode, &s) : "no such size";
}

const char *send_png(int fd, int w, int h) {
    const size s{w, h};
    return fits(w, h) ? writefd(fd, encode, &s) : "no such size";
}
