// Replaces a file all or nothing: the contents go to a file with no name beside the target (O_TMPFILE),
// reach the disk, and only then is it linked in and takes the target's name, so a kill while writing leaves
// nothing behind. Where the file system has no nameless files the contents are written under a name of their
// own, locked while their writer lives; the next run removes such a file once its writer is gone.
#include "platform/replace.h"
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

static const char tag[] = ".tidalscope-"; // marks a file on its way: the target's name, tag, the writer's pid

// The file replaced and the names around it, worked out once a call.
struct names {
    char target[PATH_MAX]; // the path, or the end of the links it starts
    char folder[PATH_MAX]; // the target's folder, where the file is written
    char temp[PATH_MAX];   // the name the file has between its last byte and the rename
    const char *base;      // the target's own name, in target
};

// The reason for a failure: the system's words for err, else the writer's, else a plain one. The writer's
// words are copied, as they live in the caller's room.
static const char *reason(int err, const char *words) {
    static char said[200];
    if (err != 0) return std::strerror(err);
    std::snprintf(said, sizeof said, "%s", words[0] != '\0' ? words : "the file could not be written");
    return said;
}

// The mode the file gets: the old file's, or what a new file would get under the umask.
static mode_t newmode(const char *path) {
    struct stat st {};
    if (stat(path, &st) == 0) return st.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// target = the file path names at the end of its links, even one not there yet: a link stays a link, also
// one that dangles, and the file it names is the one written. False with errno on a loop or a long name.
static bool follow(const char *path, char (&target)[PATH_MAX]) {
    char linked[PATH_MAX]; // one link's text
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
static void split(names &nm) {
    const char *slash = std::strrchr(nm.target, '/');
    nm.base = slash != nullptr ? slash + 1 : nm.target;
    if (slash == nullptr)
        std::snprintf(nm.folder, sizeof nm.folder, ".");
    else
        std::snprintf(nm.folder, sizeof nm.folder, "%.*s",
                      slash == nm.target ? 1 : static_cast<int>(slash - nm.target), nm.target);
}

// Removes an unfinished file named name in the folder dir, unless its writer still holds it.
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

// A name of a file on its way to the target named base (the base, the tag, a pid).
static bool ours(const char *name, const char *base) {
    const size_t len = std::strlen(base);
    if (std::strncmp(name, base, len) != 0 || std::strncmp(name + len, tag, sizeof tag - 1) != 0)
        return false;
    const char *pid = name + len + sizeof tag - 1;
    return pid[0] != '\0' && pid[std::strspn(pid, "0123456789")] == '\0';
}

// Files left on their way to this target by writers killed before the rename.
static void sweep(const names &nm) {
    alignas(8) char entries[8192];
    const int dir = open(nm.folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    for (ssize_t n; (n = getdents64(dir, entries, sizeof entries)) > 0;)
        for (ssize_t at = 0; at < n;) {
            const auto *e = reinterpret_cast<const dirent64 *>(entries + at);
            at += e->d_reclen;
            if (ours(e->d_name, nm.base)) drop(dir, e->d_name);
        }
    close(dir);
}

// A file for the contents, locked for as long as this process lives: a nameless one where the file system
// offers it (named false), else one under temp.
static int scratch(const names &nm, mode_t mode, bool &named) {
    int fd = open(nm.folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    named = fd < 0;
    if (!named) return flock(fd, LOCK_EX) == 0 ? fd : (close(fd), -1);
    for (int tries = 0; tries < 3; ++tries) {
        fd = open(nm.temp, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
        struct stat st {};
        // another run's sweep may take the name between the open and the lock: then it is made again
        if (fd < 0 || (flock(fd, LOCK_EX) == 0 && fstat(fd, &st) == 0 && st.st_nlink > 0)) return fd;
        close(fd);
    }
    return errno = EBUSY, -1;
}

static const char *replace(const char *path, writer write, const void *arg) {
    names nm{};
    char words[200] = ""; // the writer's own words for a failure
    if (!follow(path, nm.target)) return reason(errno, words);
    split(nm);
    if (std::snprintf(nm.temp, sizeof nm.temp, "%s%s%d", nm.target, tag, static_cast<int>(getpid())) >=
        static_cast<int>(sizeof nm.temp))
        return reason(ENAMETOOLONG, words);
    sweep(nm);
    const mode_t mode = newmode(nm.target);
    bool named = false;
    const int fd = scratch(nm, mode, named);
    if (fd < 0) return reason(errno, words);
    const int keep = dup(fd); // holds the lock until the rename, and links the file: the stream closes fd
    char proc[40];            // the nameless file under /proc, for linkat
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", keep);
    FILE *out = keep >= 0 && fchmod(fd, mode) == 0 ? fdopen(fd, "wb") : nullptr;
    bool ok = out != nullptr && write(out, arg, words, sizeof words) && fsync(fd) == 0;
    int err = errno;
    if ((out != nullptr ? std::fclose(out) : close(fd)) != 0 && ok) ok = false, err = errno;
    // whole on disk: only now does a nameless file get a name
    if (ok && !named && linkat(AT_FDCWD, proc, AT_FDCWD, nm.temp, AT_SYMLINK_FOLLOW) != 0)
        ok = false, err = errno;
    const bool done = ok && std::rename(nm.temp, nm.target) == 0;
    if (ok && !done) err = errno;
    if (!done && (named || ok)) unlink(nm.temp);
    if (keep >= 0) close(keep);
    return done ? nullptr : reason(err, words);
}

// The contents straight into an open descriptor, which is closed: there is no file to keep.
static const char *stream(int fd, writer write, const void *arg) {
    char words[200] = "";
    FILE *out = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (out == nullptr) {
        const int err = errno;
        if (fd >= 0) close(fd);
        return reason(err, words);
    }
    const bool ok = write(out, arg, words, sizeof words);
    const int err = errno;
    if (std::fclose(out) != 0 && ok) return reason(errno, words);
    return ok ? nullptr : reason(err, words);
}

const char *writefd(int fd, writer write, const void *arg) {
    errno = 0;
    return stream(fd, write, arg);
}

const char *writefile(const char *path, writer write, const void *arg) {
    errno = 0;
    struct stat st {};
    if (stat(path, &st) == 0 && !S_ISREG(st.st_mode)) // a pipe, a device: no file to keep
        return stream(open(path, O_WRONLY | O_CLOEXEC | O_NOCTTY), write, arg);
    return replace(path, write, arg);
}
