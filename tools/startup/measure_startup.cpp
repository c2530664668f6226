// Runs each probe several times in turn and prints the median launch-to-paint
// time of the game beside its yardstick, a bare Qt window showing one line of
// Japanese in the game's font, and beside an empty Qt window.
//
//   kolmar-measure-startup [folder of the probes] [runs]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

struct Run {
    double wall = -1, cpu = -1;  // ms
};

static Run runOnce(const std::string& exe) {
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage u{};
    wait4(pid, &status, 0, &u);
    auto t1 = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return {std::chrono::duration<double, std::milli>(t1 - t0).count(), ms(u.ru_utime) + ms(u.ru_stime)};
}

static double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : ".";
    int runs = argc > 2 ? std::stoi(argv[2]) : 15;
    const char* const probes[] = {"kolmar-startup-probe", "kolmar-startup-japanese",
                                  "kolmar-startup-minimal"};
    std::vector<double> wall[3], cpu[3];
    for (int i = 0; i < runs; ++i) {
        // In turn, so a slower moment of the machine falls on all three.
        for (int p = 0; p < 3; ++p) {
            const Run r = runOnce(dir + "/" + probes[p]);
            if (r.wall < 0) {
                std::fprintf(stderr, "%s failed (is a display or QT_QPA_PLATFORM set?)\n", probes[p]);
                return 1;
            }
            wall[p].push_back(r.wall);
            cpu[p].push_back(r.cpu);
        }
    }
    double w[3], c[3];
    for (int p = 0; p < 3; ++p) {
        w[p] = median(wall[p]);
        c[p] = median(cpu[p]);
    }
    // CPU time (all threads) moves less than the wall clock on a busy machine.
    std::printf("start-up to first paint, median of %d runs      wall      CPU\n"
                "  game (START screen)                      %6.1f ms %6.1f ms\n"
                "  bare window, one Japanese line           %6.1f ms %6.1f ms   game / this: %.2f (CPU %.2f)\n"
                "  empty window                             %6.1f ms %6.1f ms   game / this: %.2f (CPU %.2f)\n",
                runs, w[0], c[0], w[1], c[1], w[0] / w[1], c[0] / c[1], w[2], c[2], w[0] / w[2],
                c[0] / c[2]);
    return 0;
}
