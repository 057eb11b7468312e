// The canvas as a PNG file.
#pragma once

constexpr int pngmax = 4096; // widest and tallest picture written

// Writes the top-left w x h pixels of the canvas as 8-bit RGB, black where the canvas ends. A regular file
// (or one that does not exist yet) is replaced only by a whole picture on disk: on any failure it is left
// as it was, and a kill leaves no part of a picture behind for long. A link stays a link, also one that
// dangles: the file at its end is written. Anything else there, a pipe or a device, is written directly.
// Returns nullptr once written, otherwise the reason, the system's where it has one.
const char *write_png(const char *path, int w, int h);

// The same picture written directly into an open descriptor, which is then closed.
const char *send_png(int fd, int w, int h);
