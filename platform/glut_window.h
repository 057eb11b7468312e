// The one window of the GLUT stand-ins that have no window system under them (the picture without a
// display, the browser): its size and the program's callbacks, which each stand-in's main loop calls.
#pragma once

extern int winw, winh; // the window's size: GLUT's default until the program or -geometry sets one
extern void (*displayfn)();
extern void (*reshapefn)(int, int);
extern void (*keyfn)(unsigned char, int, int);
extern void (*specialfn)(int, int, int);
