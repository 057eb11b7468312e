// Writes the canvas as a PNG file with libpng, all or nothing: the picture goes to a temporary file beside
// the target, reaches the disk, and only then takes the target's name.
#include "platform/png.h"
#include "platform/canvas.h"
#include <cerrno>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

static uint8_t row[pngmax * 3];
static char pngfault[200];                        // libpng's own words, for a failure with no errno
static char target[PATH_MAX], temp[PATH_MAX + 8]; // the file replaced and the picture on its way there

static void fill(int y, int w) {
    for (int x = 0; x < w; ++x)
        for (int k = 0; k < 3; ++k) row[x * 3 + k] = x < canvasw && y < canvash ? canvas[y][x][k] : 0;
}

static void pngerror(png_structp png, png_const_charp msg) {
    std::snprintf(pngfault, sizeof pngfault, "%s", msg);
    png_longjmp(png, 1);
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

// The whole picture into out, flushed; a failed write shows in errno.
static bool encode(FILE *out, int w, int h) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngerror, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    if (info != nullptr) {
        png_init_io(png, out);
        ok = rows(png, info, w, h);
    }
    png_destroy_write_struct(&png, &info);
    return ok && std::fflush(out) == 0;
}

static const char *why(int err) {
    if (err != 0) return std::strerror(err);
    return pngfault[0] != '\0' ? pngfault : "libpng failed";
}

// A pipe, a device or /dev/stdout: there is no file to keep, and a rename would put one in its place.
static const char *direct(const char *path, int w, int h) {
    FILE *out = std::fopen(path, "wb");
    if (out == nullptr) return why(errno);
    const bool ok = encode(out, w, h);
    const int err = errno;
    if (std::fclose(out) != 0 && ok) return why(errno);
    return ok ? nullptr : why(err);
}

// The mode the picture gets: the old file's, or what a new file would get under the umask.
static mode_t newmode(const char *path) {
    struct stat st {};
    if (stat(path, &st) == 0) return st.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

static const char *replace(const char *path, int w, int h) {
    // a link stays: the file it names is replaced
    struct stat st {};
    const char *to = path;
    if (lstat(path, &st) == 0 && S_ISLNK(st.st_mode) && realpath(path, target) != nullptr) to = target;
    if (std::snprintf(temp, sizeof temp, "%s.XXXXXX", to) >= static_cast<int>(sizeof temp))
        return why(ENAMETOOLONG);
    const int fd = mkstemp(temp);
    if (fd < 0) return why(errno);
    FILE *out = fchmod(fd, newmode(to)) == 0 ? fdopen(fd, "wb") : nullptr;
    bool ok = out != nullptr && encode(out, w, h) && fsync(fd) == 0;
    int err = errno;
    if ((out != nullptr ? std::fclose(out) : close(fd)) != 0 && ok) ok = false, err = errno;
    if (ok && std::rename(temp, to) == 0) return nullptr;
    if (ok) err = errno;
    unlink(temp);
    return why(err);
}

const char *write_png(const char *path, int w, int h) {
    if (w < 1 || h < 1 || w > pngmax || h > pngmax) return "no such size";
    errno = 0, pngfault[0] = '\0';
    struct stat st {};
    if (stat(path, &st) == 0 && !S_ISREG(st.st_mode)) return direct(path, w, h);
    return replace(path, w, h);
}
