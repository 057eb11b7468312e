// An OpenGL/GLUT stand-in that keeps no calls, only a running 64-bit digest of them and their count, so a
// test can compare the millions of calls of two ways of drawing the same picture in a few seconds.
#pragma once
#include <climits>
#include <cstdint>
#include <string>

namespace gld {

extern uint64_t digest; // of the kind and arguments of every call so far, in order
extern long count;      // calls digested so far
extern long limit;      // calls after the first `limit` are left out of digest and count

void reset(long upto = LONG_MAX); // start a new digest of the first `upto` calls
std::string last(); // the call numbered `limit`, counting from 1, as text, e.g. "glVertex2i(3, 4)"

} // namespace gld
