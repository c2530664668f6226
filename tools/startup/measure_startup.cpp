// Runs each probe several times in turn and prints the median launch-to-paint
// time of the game beside its yardstick, a bare Qt window showing one line of
// Japanese in the game's font, and beside an empty Qt window.
//
//   kolmar-measure-startup [folder of the probes] [runs]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

static double runOnce(const std::string& exe) {
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    auto t1 = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

static double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : ".";
    int runs = argc > 2 ? std::stoi(argv[2]) : 15;
    std::vector<double> game, japanese, minimal;
    for (int i = 0; i < runs; ++i) {
        // In turn, so a slower moment of the machine falls on all three.
        double g = runOnce(dir + "/kolmar-startup-probe");
        double j = runOnce(dir + "/kolmar-startup-japanese");
        double m = runOnce(dir + "/kolmar-startup-minimal");
        if (g < 0 || j < 0 || m < 0) {
            std::fprintf(stderr, "a probe failed (is a display or QT_QPA_PLATFORM set?)\n");
            return 1;
        }
        game.push_back(g);
        japanese.push_back(j);
        minimal.push_back(m);
    }
    double g = median(game), j = median(japanese), m = median(minimal);
    std::printf("start-up to first paint, median of %d runs:\n"
                "  game (START screen)              %6.1f ms\n"
                "  bare window, one Japanese line   %6.1f ms   game / this = %.2f\n"
                "  empty window                     %6.1f ms   game / this = %.2f\n",
                runs, g, j, g / j, m, g / m);
    return 0;
}
