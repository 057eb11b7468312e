// The canvas as a PNG file.
#pragma once

constexpr int pngmax = 4096; // widest and tallest picture written

// The top-left w x h pixels of the canvas as 8-bit RGB, black where the canvas ends; false on any error.
bool write_png(const char *path, int w, int h);
