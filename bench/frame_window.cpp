// Whole frames drawn by the program into a real 800 x 600 GLUT window, each finished with glFinish, so
// the time includes OpenGL's own work. Without an X display it starts a private virtual one.
#include "app/app.h"
#include "raster/raster.h"
#include "settings.h"
#include <GL/freeglut.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

static std::string xdir; // where xvfb_start.sh leaves the display number and pid of the server it started

static void stop_xserver() {
    if (std::system(("sh " XVFB_STOP " " + xdir).c_str()) != 0)
        std::fprintf(stderr, "frame_window: Xvfb lingers\n");
    rmdir(xdir.c_str());
}

// A private virtual display from the same starter as the real-window tests and the scripts.
static void start_xserver() {
    char dir[] = "/tmp/frame_window.XXXXXX";
    if (mkdtemp(dir) == nullptr) std::exit(1);
    xdir = dir;
    if (std::system(("sh " XVFB_START " " + xdir + " >/dev/null").c_str()) != 0) {
        std::fprintf(stderr, "frame_window: Xvfb did not start\n");
        std::exit(1);
    }
    std::atexit(stop_xserver);
    std::ifstream in(xdir + "/display");
    std::string num;
    in >> num;
    setenv("DISPLAY", (":" + num).c_str(), 1);
}

static bool shown = false;

static void first_display() {
    display();
    shown = true;
}

// The window as main opens it, with main's callbacks; returns once GLUT has drawn the first frame.
static void open_window(int *argc, char **argv) {
    glutInitWindowPosition(100, 100);
    glutInitWindowSize(800, 600);
    glutInit(argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_SINGLE);
    glutCreateWindow("Tidalscope");
    init();
    glutDisplayFunc(first_display);
    glutReshapeFunc(resize);
    while (!shown) glutMainLoopEvent();
    glutDisplayFunc(display);
    glFinish();
}

static void frame(benchmark::State &st) {
    settings(0.1, static_cast<int>(st.range(0)));
    for (auto _ : st) {
        display();
        glFinish();
    }
}

// All 500 mass fractions, each frame timed on its own; reports the median and the slowest.
static void sweep(benchmark::State &st) {
    settings(0.1, static_cast<int>(st.range(0)));
    std::vector<double> ms;
    for (auto _ : st) {
        for (int k = 1; k <= 500; ++k) {
            f = fraction(k);
            const auto t0 = std::chrono::steady_clock::now();
            display();
            glFinish();
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
    }
    std::sort(ms.begin(), ms.end());
    st.counters["median_ms"] = ms[ms.size() / 2];
    st.counters["max_ms"] = ms.back();
}

// Both views: the normal contours (cont 1) and the Lagrangian points (cont 2).
static void views(benchmark::internal::Benchmark *b) {
    b->ArgName("cont")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
}

// Sixty single frames each, reported as mean, median and spread; the figures to quote are the medians.
// Wall-clock time, as the rasterising is done by the driver's own threads.
BENCHMARK(frame)->Apply(views)->Repetitions(60)->ReportAggregatesOnly(true);
BENCHMARK(sweep)->Apply(views);

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    const char *d = std::getenv("DISPLAY");
    if (d == nullptr || *d == '\0') start_xserver();
    settings(0.1, 1); // as main has it before its first GLUT call
    open_window(&argc, argv);
    benchmark::AddCustomContext("GL_RENDERER", reinterpret_cast<const char *>(glGetString(GL_RENDERER)));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
