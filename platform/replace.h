// A file written all or nothing, whatever its contents: the writer is handed a stream and fills it.
#pragma once
#include <cstdio>

// Puts a whole file's contents into out, flushed: true once done. On a failure errno says why, or, where
// errno is 0, the writer's own words in why (n bytes of room).
using writer = bool (*)(FILE *out, const void *arg, char *why, int n);

// Writes the file at path with write(out, arg, ...). A regular file (or one that does not exist yet) is
// replaced only by a whole file on disk: on any failure it is left as it was, and a kill leaves no part of
// a file behind for long. A link stays a link, also one that dangles: the file at its end is written.
// Anything else there, a pipe or a device, is written directly. Returns nullptr once written, otherwise the
// reason, the system's where it has one; valid until the next call.
const char *writefile(const char *path, writer write, const void *arg);

// The same written directly into an open descriptor, which is then closed.
const char *writefd(int fd, writer write, const void *arg);
