// The viewer loses its X server: it must end by itself, with a failure status, instead of hanging or
// spinning.
#include "harness.h"
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

namespace {

// A virtual X server of the test's own, stopped however the test ends.
struct PrivateServer {
    // Temporary directory handed to the start and stop scripts; the start script leaves the
    // display number and the server's pid in files there.
    std::string dir;
    int number = -1;
    // Number and pid stay -1 when the start script fails or times out, which the test's pid check
    // catches.
    pid_t pid = -1;
    PrivateServer() {
        // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array.
        char name[] = "/tmp/tidalscope-xvfb-XXXXXX";
        dir = mkdtemp(name);
        Proc start = spawn({"/bin/sh", E2E_XVFB_START, dir}, {});
        if (wait_exit(start, 30) && exited_with(start, 0)) {
            number = std::atoi(read_file(dir + "/display").c_str());
            pid = std::atoi(read_file(dir + "/xvfb.pid").c_str());
        }
    }
    ~PrivateServer() {
        Proc stop = spawn({"/bin/sh", E2E_XVFB_STOP, dir}, {});
        wait_exit(stop, 30);
        rmdir(dir.c_str());
    }
};

} // namespace

TEST(LostDisplay, ViewerEndsWithFailureWhenItsServerGoes) {
    PrivateServer server;
    ASSERT_GT(server.pid, 0);
    Viewer v = launch({}, server.number);
    ASSERT_TRUE(shows(v, picture(State{})));
    XCloseDisplay(v.d);
    v.d = nullptr;
    // Baseline so that the printed CPU time covers only the run after the server is killed, since
    // proc.cpu holds the whole run's total.
    const double cpu_before = cpu_seconds(v.proc.pid);

    kill(server.pid, SIGTERM);
    const auto gone = std::chrono::steady_clock::now();
    ASSERT_TRUE(wait_exit(v.proc, 5)) << "the viewer still runs 5 s after its X server went";
    const double after = std::chrono::duration<double>(std::chrono::steady_clock::now() - gone).count();
    // Death by a signal fails this too; only a normal exit with a nonzero code passes.
    EXPECT_TRUE(WIFEXITED(v.proc.status) && WEXITSTATUS(v.proc.status) != 0) << "status " << v.proc.status;
    std::printf("lost display: the viewer ended %.3f s after its server was killed, using %.3f s of CPU "
                "meanwhile, status %d; it said: %s\n",
                after, v.proc.cpu - cpu_before, WIFEXITED(v.proc.status) ? WEXITSTATUS(v.proc.status) : -1,
                read_file(v.proc.err).c_str());
}
