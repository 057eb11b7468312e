// Child processes of the real-window tests: started with their output in files, awaited with a deadline,
// measured through /proc, and never left running after a test.
#include "harness.h"
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

// The parent's own environment, which spawn copies into the child's list before adding the test's
// variables.
extern char **environ;

// The moved-from object is left with pid -1 and empty paths, so its destructor neither kills a
// child nor unlinks the output files.
Proc::Proc(Proc &&o) noexcept
    : pid(o.pid), out(std::move(o.out)), err(std::move(o.err)), ended(o.ended), status(o.status), cpu(o.cpu) {
    o.pid = -1;
    o.out.clear();
    o.err.clear();
}

// Swapping hands this object's old child and files to o, so o's destructor kills and unlinks them.
Proc &Proc::operator=(Proc &&o) noexcept {
    std::swap(pid, o.pid);
    std::swap(out, o.out);
    std::swap(err, o.err);
    std::swap(ended, o.ended);
    std::swap(status, o.status);
    std::swap(cpu, o.cpu);
    return *this;
}

Proc::~Proc() {
    // Only a child not yet reaped is killed, and waitpid then reaps it so it does not stay behind
    // as a zombie.
    if (pid > 0 && !ended) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    if (!out.empty()) unlink(out.c_str());
    if (!err.empty()) unlink(err.c_str());
}

// mkstemp creates the file, which reserves the name; the descriptor is closed and spawn reopens
// the file by name.
static std::string tempfile() {
    char name[] = "/tmp/tidalscope-e2e-XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    return name;
}

Proc spawn(const std::vector<std::string> &args, const std::vector<std::string> &env) {
    Proc p;
    p.out = tempfile();
    p.err = tempfile();
    // everything the child needs is built before fork, so the child only dups and execs
    std::vector<std::string> vars;
    for (char **e = environ; *e; ++e) {
        const std::string var = *e;
        bool replaced = false;
        for (const std::string &n : env)
            replaced |= var.compare(0, n.find('=') + 1, n, 0, n.find('=') + 1) == 0;
        if (!replaced) vars.push_back(var);
    }
    vars.insert(vars.end(), env.begin(), env.end());
    std::vector<char *> argv, envp;
    for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string &v : vars) envp.push_back(const_cast<char *>(v.c_str()));
    envp.push_back(nullptr);
    // O_TRUNC without O_CREAT is enough, because tempfile has already created both files.
    const int in = open("/dev/null", O_RDONLY), o = open(p.out.c_str(), O_WRONLY | O_TRUNC),
              e = open(p.err.c_str(), O_WRONLY | O_TRUNC);
    p.pid = fork();
    if (p.pid == 0) {
        dup2(in, 0);
        dup2(o, 1);
        dup2(e, 2);
        // execve does not search PATH, so argv[0] must be a path to the program.
        execve(argv[0], argv.data(), envp.data());
        // 127 becomes the exit status when exec fails, and exited_with sees it.
        _exit(127);
    }
    // The parent closes its copies; the child writes through its duplicated descriptors.
    close(in);
    close(o);
    close(e);
    return p;
}

bool wait_exit(Proc &p, double seconds) {
    // Polls every 5 ms instead of blocking, so the deadline holds. With 0 seconds it checks once
    // and returns false if the child is still running.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!p.ended) {
        int st = 0;
        rusage ru{};
        if (wait4(p.pid, &st, WNOHANG, &ru) == p.pid) {
            p.ended = true;
            p.status = st;
            // User plus system time. For example, 1 s 500000 µs plus 0 s 250000 µs gives 1.75 s.
            p.cpu = ru.ru_utime.tv_sec + ru.ru_utime.tv_usec * 1e-6 + ru.ru_stime.tv_sec +
                    ru.ru_stime.tv_usec * 1e-6;
            break;
        }
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

bool exited_with(const Proc &p, int code) {
    // False while the child is still running or after it was ended by a signal.
    return p.ended && WIFEXITED(p.status) && WEXITSTATUS(p.status) == code;
}

std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

long rss_kib(pid_t pid) {
    std::istringstream in(read_file("/proc/" + std::to_string(pid) + "/status"));
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, 6, "VmRSS:") == 0) return std::atol(line.c_str() + 6);
    return -1;
}

double cpu_seconds(pid_t pid) {
    const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
    // fields after the command name, which may itself hold blanks: state is field 3, utime 14, stime 15
    std::istringstream in(stat.substr(stat.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int n = 3; n <= 15 && in >> field; ++n)
        if (n >= 14) ticks += std::atof(field.c_str());
    // Clock ticks become seconds. For example, 250 + 50 ticks at 100 per second give 3 s.
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}
