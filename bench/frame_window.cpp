// Whole frames drawn by the program into a real 800 x 600 GLUT window, each finished with glFinish, so
// the time includes OpenGL's own work. Without an X display it starts a private virtual one.
#include "app/app.h"
#include "raster/raster.h"
#include "settings.h"
#include <GL/freeglut.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

static pid_t xserver = 0;

static void stop_xserver() {
    if (xserver > 0) kill(xserver, SIGTERM), waitpid(xserver, nullptr, 0);
}

// Xvfb picks a free display number itself and writes it to the pipe once it accepts clients.
static void start_xserver() {
    int fd[2];
    if (pipe(fd) != 0) std::exit(1);
    xserver = fork();
    if (xserver == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM); // goes with the benchmark however that ends
        close(fd[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1), dup2(quiet, 2);
        const std::string out = std::to_string(fd[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", out.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               "-noreset", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fd[1]);
    char num[16] = {};
    const ssize_t n = read(fd[0], num, sizeof num - 1);
    close(fd[0]);
    if (n <= 0) {
        std::fprintf(stderr, "frame_window: Xvfb did not start\n");
        std::exit(1);
    }
    std::atexit(stop_xserver);
    setenv("DISPLAY", (":" + std::to_string(std::atoi(num))).c_str(), 1);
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
