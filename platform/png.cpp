// Writes the canvas as a PNG file with libpng.
#include "platform/png.h"
#include "platform/canvas.h"
#include <csetjmp>
#include <cstdio>
#include <png.h>

static uint8_t row[pngmax * 3];

static void fill(int y, int w) {
    for (int x = 0; x < w; ++x)
        for (int k = 0; k < 3; ++k) row[x * 3 + k] = x < canvasw && y < canvash ? canvas[y][x][k] : 0;
}

static bool rows(png_structp png, png_infop info, int w, int h) {
    if (setjmp(png_jmpbuf(png))) return false; // libpng reports its errors by jumping back here
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) fill(y, w), png_write_row(png, row);
    png_write_end(png, info);
    return true;
}

bool write_png(const char *path, int w, int h) {
    if (w < 1 || h < 1 || w > pngmax || h > pngmax) return false;
    FILE *out = std::fopen(path, "wb");
    if (out == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    if (info != nullptr) {
        png_init_io(png, out);
        ok = rows(png, info, w, h);
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(out) == 0 && ok;
}
