// Preloaded into the picture program by picture_file_test.sh, so that the test meets the program at a known
// point instead of racing it: with WRITE_STOP_AFTER=N the program stops itself (SIGSTOP) at its first write
// of the picture after N bytes were handed to the file, in the middle of writing; with WRITE_NO_TMPFILE=1
// the file system seems to have no nameless files (open with O_TMPFILE fails as on one without them).
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>

static long handed; // bytes given to fwrite so far

extern "C" size_t fwrite(const void *data, size_t size, size_t n, FILE *out) {
    static auto next =
        reinterpret_cast<size_t (*)(const void *, size_t, size_t, FILE *)>(dlsym(RTLD_NEXT, "fwrite"));
    static bool stopped;
    const char *after = std::getenv("WRITE_STOP_AFTER");
    if (after != nullptr && !stopped && handed > std::atol(after)) stopped = true, raise(SIGSTOP);
    handed += static_cast<long>(size * n);
    return next(data, size, n, out);
}

// open and open64 are one function here; either name may be the one called.
static int reopen(const char *name, const char *path, int flags, va_list ap) {
    const mode_t mode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(ap, mode_t) : 0;
    const char *no = std::getenv("WRITE_NO_TMPFILE");
    if ((flags & O_TMPFILE) == O_TMPFILE && no != nullptr && *no == '1') return errno = EOPNOTSUPP, -1;
    return reinterpret_cast<int (*)(const char *, int, ...)>(dlsym(RTLD_NEXT, name))(path, flags, mode);
}

extern "C" int open(const char *path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    const int fd = reopen("open", path, flags, ap);
    va_end(ap);
    return fd;
}

extern "C" int open64(const char *path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    const int fd = reopen("open64", path, flags, ap);
    va_end(ap);
    return fd;
}
