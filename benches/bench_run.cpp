// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one command as a child process and prints its wall-clock time, its peak resident set and
// how it ended. A child still running after the time limit is killed and reported as a timeout.
//
//   bench_run [--timeout SECONDS] [--cwd FOLDER] -- COMMAND [ARGUMENTS...]

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char* argv[]) {
    double timeout = 60;
    const char* folder = nullptr;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string argument = argv[first];
        if (argument == "--") {
            ++first;
            break;
        }
        if (argument == "--timeout" && first + 1 < argc) {
            timeout = std::atof(argv[++first]);
        } else if (argument == "--cwd" && first + 1 < argc) {
            folder = argv[++first];
        } else {
            std::fprintf(stderr, "usage: bench_run [--timeout S] [--cwd DIR] -- COMMAND...\n");
            return 2;
        }
    }
    if (first >= argc) {
        std::fprintf(stderr, "bench_run: no command\n");
        return 2;
    }

    // SIGCHLD stays blocked so that sigtimedwait can wait for it with a limit.
    sigset_t childSignal;
    sigemptyset(&childSignal);
    sigaddset(&childSignal, SIGCHLD);
    sigprocmask(SIG_BLOCK, &childSignal, nullptr);

    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("bench_run: fork");
        return 2;
    }
    if (child == 0) {
        sigprocmask(SIG_UNBLOCK, &childSignal, nullptr);
        if (folder != nullptr && chdir(folder) != 0) {
            std::perror("bench_run: chdir");
            _exit(127);
        }
        execvp(argv[first], argv + first);
        std::perror("bench_run: exec");
        _exit(127);
    }

    bool timedOut = false;
    const auto deadline = start + std::chrono::duration<double>(timeout);
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = wait4(child, &status, WNOHANG, &usage);
        if (done == child) {
            break;
        }
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) {
            kill(child, SIGKILL);
            wait4(child, &status, 0, &usage);
            timedOut = true;
            break;
        }
        const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        timespec wait{};
        wait.tv_sec = nanoseconds / 1000000000;
        wait.tv_nsec = nanoseconds % 1000000000;
        if (sigtimedwait(&childSignal, nullptr, &wait) < 0 && errno != EAGAIN && errno != EINTR) {
            std::perror("bench_run: sigtimedwait");
            return 2;
        }
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("wall_s=%.6f\n", wall);
    std::printf("peak_rss_kb=%ld\n", usage.ru_maxrss);
    if (timedOut) {
        std::printf("status=timeout\n");
    } else if (WIFEXITED(status)) {
        std::printf("status=%s\n", WEXITSTATUS(status) == 0 ? "ok" : "failed");
    } else {
        std::printf("status=failed\n");
    }
    return 0;
}
