// The application shell: the frame cycle, the key callbacks and the information panel.
#pragma once

// Display callback: clear, model, plot, panel, flush. Everything is recomputed every frame.
void display();

// Character keys: Escape/Q/q quit, 1 and 2 pick the view, L/l toggle the labels.
void keyboard(unsigned char key, int x, int y);

// Arrow keys: Left and Right step f by 0.001 within 0.001-0.5.
void specialkey(int key, int x, int y);

// The text strip left of the plot and the axis numbers; drawn over the finished plot.
void panel();
