// The software pixel canvas: the program's OpenGL calls and its bitmap text drawn into memory, for builds
// with no OpenGL driver (the browser, the picture without a display). Pixels equal the desktop window's.
#pragma once
#include <cstdint>

constexpr int canvasw = 800, canvash = 600;

// The pixels as RGBA bytes, row 0 at the top as the window shows it; alpha is always 255.
extern uint8_t canvas[canvash][canvasw][4];

// The window size the last glViewport gave; points and text beyond it (or beyond the canvas) are dropped.
extern int canvas_winw, canvas_winh;

// A colour component as the window stores it: the float times 255, rounded half to even.
uint8_t canvas_byte(float c);

// glFlush hands the finished frame over here; each platform defines it to show or keep the frame.
void canvas_present();
