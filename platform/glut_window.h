// The one window of the GLUT stand-ins that have no window system under them (the picture without a
// display, the browser): its size and the program's callbacks, which each stand-in's main loop calls.
#pragma once

extern int window_w, window_h; // the window's size: GLUT's default until the program or -geometry sets one
extern void (*window_display)();
extern void (*window_reshape)(int, int);
extern void (*window_key)(unsigned char, int, int);
extern void (*window_special)(int, int, int);
