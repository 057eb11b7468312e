// The application shell: the frame cycle, the key callbacks and the information panel.
#pragma once

// Display callback: clear, model, plot, panel, flush. Everything is recomputed every frame.
void display();

// Character keys: Escape/Q/q quit, 1 and 2 pick the view, L/l toggle the labels.
void keyboard(unsigned char key, int x, int y);

// Arrow keys: Left and Right step f by 0.001 within 0.001-0.5.
void specialkey(int key, int x, int y);

// v snapped to the nearest step of 0.001, as k * 0.001; for v within 0.0005-0.5005.
double fstep(double v);

// The text strip left of the plot and the axis numbers; drawn over the finished plot.
void panel();

// The coordinate rows of the panel, M1, M2, L1, L2, L3 and L4: each one's template (name and the fixed y)
// and its x formatted as the panel draws it over columns 4-9 of the template.
constexpr int panelrows = 6;
const char *rowtempl(int i);
void rowx(int i, char (&buf)[16]);

// f formatted as the panel draws it.
void ftext(char (&buf)[16]);
