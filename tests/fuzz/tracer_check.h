// Checks on what the contour tracer hands to gline, shared by the whole-run and the single-cell fuzz targets.
// The link wraps gline (-Wl,--wrap), and the tracer sets a colour for every cell and level before drawing
// there, so each gline call is known to belong to one cell and level.
#pragma once
#include "fuzz_input.h"

extern double gdx, gdy; // the grid steps the tracer works out from the view

// Sets the view over the start state's: kept (kind 0), a small one built from bytes (1) or four raw doubles
// (2); false if any grid position would not be finite. View ranges: xmin, xmax, ymax and scale any doubles
// that keep the grid finite, ixc any int, |iyc| <= 2^29 so that the mirror row 2 iyc - py of any mappable row
// stays an int.
bool view(Input &in, unsigned kind);

// Before drawing: the number of cell steps to come, and for a single step its cell (level 0); a whole run
// (one == false) walks the cells of drwcont with every level in use.
void expect(long steps, bool one, int j = 0, int i = 0);

// After drawing: segments in mirror pairs on the canvas, and wherever the corner signs settle the case, as
// many segments as the signs call for, inside their cell.
void verify();
