// The X server side of the real-window tests: finding the viewer's window, reading its pixels, and real
// key presses through the XTest extension.
#include "harness.h"
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>

// A request about a window that vanished or changed size meanwhile is an answer, not a reason to end
// the test run, which Xlib's default handler would do.
static int ignore(Display *, XErrorEvent *) { return 0; }

int display_number() {
    std::ifstream in(E2E_DISPLAY_FILE);
    int n = -1;
    in >> n;
    return n;
}

// Key releases sent through each connection so far, counted from its opening.
static std::vector<std::pair<Display *, long>> releases;

static long &released(Display *d) {
    for (auto &r : releases)
        if (r.first == d) return r.second;
    releases.emplace_back(d, 0);
    return releases.back().second;
}

long releases_sent(Display *d) { return released(d); }

Display *connect(int number) {
    XSetErrorHandler(ignore);
    Display *d = XOpenDisplay((":" + std::to_string(number)).c_str());
    if (d) released(d) = 0; // a new connection may have the address of a closed one
    return d;
}

std::vector<Window> windows_named(Display *d, const char *title) {
    std::vector<Window> found;
    Window root, parent, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &kids, &n)) return found;
    for (unsigned i = 0; i < n; ++i) {
        char *name = nullptr;
        XWindowAttributes a{};
        if (XFetchName(d, kids[i], &name) && name) {
            if (std::string(name) == title && XGetWindowAttributes(d, kids[i], &a) &&
                a.map_state == IsViewable)
                found.push_back(kids[i]);
            XFree(name);
        }
    }
    if (kids) XFree(kids);
    return found;
}

Geometry geometry(Display *d, Window w) {
    Window root, child;
    int x = 0, y = 0, rx = 0, ry = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(d, w, &root, &x, &y, &width, &height, &border, &depth);
    XTranslateCoordinates(d, w, root, 0, 0, &rx, &ry, &child);
    return Geometry{rx, ry, static_cast<int>(width), static_cast<int>(height)};
}

static int shift_of(unsigned long mask) {
    int s = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++s;
    return s;
}

Image grab(Display *d, Window w) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return Image();
    const Geometry g = geometry(d, w);
    // only the part on the screen can be read; the server has no copy of the rest
    const int width = std::min(g.w, WidthOfScreen(a.screen) - g.x),
              height = std::min(g.h, HeightOfScreen(a.screen) - g.y);
    if (width <= 0 || height <= 0) return Image();
    XImage *xi = XGetImage(d, w, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!xi) return Image();
    Image img(width, height);
    const int rs = shift_of(xi->red_mask), gs = shift_of(xi->green_mask), bs = shift_of(xi->blue_mask);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long p = XGetPixel(xi, x, y);
            img.set(x, y,
                    Px{static_cast<unsigned char>((p & xi->red_mask) >> rs),
                       static_cast<unsigned char>((p & xi->green_mask) >> gs),
                       static_cast<unsigned char>((p & xi->blue_mask) >> bs)});
        }
    XDestroyImage(xi);
    return img;
}

void focus(Display *d, Window w) {
    XSetInputFocus(d, w, RevertToPointerRoot, CurrentTime);
    XSync(d, False);
}

void press(Display *d, Key k) {
    const KeyCode code = XKeysymToKeycode(d, k.sym), shift = XKeysymToKeycode(d, XK_Shift_L);
    if (k.shift) XTestFakeKeyEvent(d, shift, True, 0);
    XTestFakeKeyEvent(d, code, True, 0);
    XTestFakeKeyEvent(d, code, False, 0);
    if (k.shift) XTestFakeKeyEvent(d, shift, False, 0);
    released(d) += k.shift ? 2 : 1;
}

void close_like_wm(Display *d, Window w) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &ev);
    XFlush(d);
}

const Key kLeft{XK_Left, false}, kRight{XK_Right, false}, kUp{XK_Up, false}, kDown{XK_Down, false},
    kF1{XK_F1, false}, k1{XK_1, false}, k2{XK_2, false}, k3{XK_3, false}, kl{XK_l, false}, kL{XK_l, true},
    kq{XK_q, false}, kQ{XK_q, true}, kEscape{XK_Escape, false}, kSpace{XK_space, false}, ka{XK_a, false};
