// Writes the canvas as a PNG file with libpng, all or nothing: the picture goes to a file with no name
// beside the target (O_TMPFILE), reaches the disk, and only then is linked in and takes the target's name,
// so a kill while writing leaves nothing behind. Where the file system has no nameless files the picture
// is written under a name of its own, locked while its writer lives; the next run removes such a file once
// its writer is gone.
#include "platform/png.h"
#include "platform/canvas.h"
#include <cerrno>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <png.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

static uint8_t row[pngmax * 3];
static char pngfault[200];                // libpng's own words, for a failure with no errno
static char target[PATH_MAX];             // the file replaced: the path, or the end of the links it starts
static char linked[PATH_MAX];             // one link's text, while following them
static char folder[PATH_MAX];             // the target's folder, where the picture is written
static char temp[PATH_MAX];               // the name the picture has between its last byte and the rename
static char proc[40];                     // the nameless file under /proc, for linkat
static const char *base;                  // the target's own name, in target
static const char tag[] = ".tidalscope-"; // marks a picture on its way: target's name, tag, the writer's pid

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

// The picture straight into an open descriptor, which is closed: there is no file to keep.
static const char *stream(int fd, int w, int h) {
    FILE *out = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (out == nullptr) {
        const int err = errno;
        if (fd >= 0) close(fd);
        return why(err);
    }
    const bool ok = encode(out, w, h);
    const int err = errno;
    if (std::fclose(out) != 0 && ok) return why(errno);
    return ok ? nullptr : why(err);
}

const char *send_png(int fd, int w, int h) {
    if (w < 1 || h < 1 || w > pngmax || h > pngmax) return "no such size";
    errno = 0, pngfault[0] = '\0';
    return stream(fd, w, h);
}

// The mode the picture gets: the old file's, or what a new file would get under the umask.
static mode_t newmode(const char *path) {
    struct stat st {};
    if (stat(path, &st) == 0) return st.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// target = the file path names at the end of its links, even one not there yet: a link stays a link, also
// one that dangles, and the file it names is the one written. False with errno on a loop or a long name.
static bool follow(const char *path) {
    if (std::snprintf(target, sizeof target, "%s", path) >= static_cast<int>(sizeof target))
        return errno = ENAMETOOLONG, false;
    for (int hops = 0; hops < 40; ++hops) {
        const ssize_t n = readlink(target, linked, sizeof linked - 1);
        if (n < 0) return errno == EINVAL || errno == ENOENT ? (errno = 0, true) : false;
        linked[n] = '\0';
        // a relative link is read from the folder that holds it
        const char *slash = std::strrchr(target, '/');
        const int dirlen = linked[0] == '/' || slash == nullptr ? 0 : static_cast<int>(slash - target) + 1;
        if (dirlen + n >= static_cast<int>(sizeof target)) return errno = ENAMETOOLONG, false;
        std::memcpy(target + dirlen, linked, static_cast<size_t>(n) + 1);
    }
    return errno = ELOOP, false;
}

// folder and base from target.
static void split() {
    const char *slash = std::strrchr(target, '/');
    base = slash != nullptr ? slash + 1 : target;
    if (slash == nullptr)
        std::snprintf(folder, sizeof folder, ".");
    else
        std::snprintf(folder, sizeof folder, "%.*s", slash == target ? 1 : static_cast<int>(slash - target),
                      target);
}

// Removes an unfinished picture named name in the folder dir, unless its writer still holds it.
static void drop(int dir, const char *name) {
    const int fd = openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat held {};
    struct stat named {};
    // the lock is the writer's for as long as it lives; the name must still be this file once it is ours
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
        fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == held.st_ino &&
        named.st_dev == held.st_dev)
        unlinkat(dir, name, 0);
    close(fd);
}

// A name of a picture on its way to this target (base, the tag, a pid), len the length of base.
static bool ours(const char *name, size_t len) {
    if (std::strncmp(name, base, len) != 0 || std::strncmp(name + len, tag, sizeof tag - 1) != 0)
        return false;
    const char *pid = name + len + sizeof tag - 1;
    return pid[0] != '\0' && pid[std::strspn(pid, "0123456789")] == '\0';
}

// Pictures left on their way to this target by writers killed before the rename.
static void sweep() {
    alignas(8) static char entries[8192];
    const int dir = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    const size_t len = std::strlen(base);
    for (ssize_t n; (n = getdents64(dir, entries, sizeof entries)) > 0;)
        for (ssize_t at = 0; at < n;) {
            const auto *e = reinterpret_cast<const dirent64 *>(entries + at);
            at += e->d_reclen;
            if (ours(e->d_name, len)) drop(dir, e->d_name);
        }
    close(dir);
}

// A file for the picture, locked for as long as this process lives: a nameless one where the file system
// offers it (named false), else one under temp.
static int scratch(mode_t mode, bool &named) {
    int fd = open(folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    named = fd < 0;
    if (!named) return flock(fd, LOCK_EX) == 0 ? fd : (close(fd), -1);
    for (int tries = 0; tries < 3; ++tries) {
        fd = open(temp, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
        struct stat st {};
        // another run's sweep may take the name between the open and the lock: then it is made again
        if (fd < 0 || (flock(fd, LOCK_EX) == 0 && fstat(fd, &st) == 0 && st.st_nlink > 0)) return fd;
        close(fd);
    }
    return errno = EBUSY, -1;
}

static const char *replace(const char *path, int w, int h) {
    if (!follow(path)) return why(errno);
    split();
    if (std::snprintf(temp, sizeof temp, "%s%s%d", target, tag, static_cast<int>(getpid())) >=
        static_cast<int>(sizeof temp))
        return why(ENAMETOOLONG);
    sweep();
    const mode_t mode = newmode(target);
    bool named = false;
    const int fd = scratch(mode, named);
    if (fd < 0) return why(errno);
    const int keep = dup(fd); // holds the lock until the rename, and links the file: the stream closes fd
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", keep);
    FILE *out = keep >= 0 && fchmod(fd, mode) == 0 ? fdopen(fd, "wb") : nullptr;
    bool ok = out != nullptr && encode(out, w, h) && fsync(fd) == 0;
    int err = errno;
    if ((out != nullptr ? std::fclose(out) : close(fd)) != 0 && ok) ok = false, err = errno;
    // whole on disk: only now does a nameless file get a name
    if (ok && !named && linkat(AT_FDCWD, proc, AT_FDCWD, temp, AT_SYMLINK_FOLLOW) != 0)
        ok = false, err = errno;
    const bool done = ok && std::rename(temp, target) == 0;
    if (ok && !done) err = errno;
    if (!done && (named || ok)) unlink(temp);
    if (keep >= 0) close(keep);
    return done ? nullptr : why(err);
}

const char *write_png(const char *path, int w, int h) {
    if (w < 1 || h < 1 || w > pngmax || h > pngmax) return "no such size";
    errno = 0, pngfault[0] = '\0';
    struct stat st {};
    if (stat(path, &st) == 0 && !S_ISREG(st.st_mode))
        return stream(open(path, O_WRONLY | O_CLOEXEC | O_NOCTTY), w, h); // a pipe, a device: no file to keep
    return replace(path, w, h);
}
