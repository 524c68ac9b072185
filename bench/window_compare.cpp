// The game's window side by side with the floor (a bare SDL2 window that
// only clears and presents): start to first drawn frame, resident memory in
// a level, and CPU while the level waits for a tap. For scale it also shows
// the floor drawing one textured quad (floor_window --quad): what drawing
// anything at all adds to the floor on this machine's GL.
//
//   xvfb-run -a -s "-screen 0 1080x1920x24" build/release/bench/window_compare
//       --game build/reelmatch --floor build/release/bench/floor_window [--runs 7]
//       [--size 540x960,1080x1920] [--before OTHER_BUILD/reelmatch]
// With --before, a second build of the game is measured in the same rounds
// (a change's figures before and after, side by side).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Times programs by running each as a child process whose standard output comes back through a
// pipe. main builds the command lines for one window size, gathers start times over several rounds
// with FirstFrameMs, then watches each program once more with MeasureSteady, and prints medians
// and ratios to the floor. Both measuring functions start their child with Spawn and end it with
// Stop, so one measured program is gone before the next starts. Across the helpers, -1 means no
// figure. Times come from the monotonic clock, which parent and child share, so a child's reading
// can be compared with the parent's.
long long NowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000ll + ts.tv_nsec;
}

// The defaults mark a child that does not exist: Stop signals nothing for a pid of -1 and closes
// nothing for an out of -1, and it resets both so that a second Stop does nothing.
struct Child {
    pid_t pid = -1;
    int out = -1;
};

// The first argument must be a path to the program, since execv does not search PATH. If it cannot
// be run, the child leaves with 127 and the caller sees only the end of the pipe.
Child Spawn(const std::vector<std::string>& args, bool reportFirst) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) dup2(devnull, 2);
        // Set in the child after the fork, so the variable never enters this process and a later
        // run without reportFirst does not inherit it.
        if (reportFirst) setenv("REELMATCH_REPORT_FIRST_FRAME", "1", 1);
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent must give up its write end: while it held one, the pipe would not end when the
    // child exits, and the reads that wait for that end would hang.
    close(fds[1]);
    return {pid, fds[0]};
}

// Asks with SIGTERM first and looks up to 50 times, 20 ms apart, so the child has about one second
// to leave before SIGKILL. Either way waitpid collects it, which keeps dead children from piling
// up over the rounds.
void Stop(Child& c) {
    if (c.pid > 0) {
        kill(c.pid, SIGTERM);
        int st;
        for (int i = 0; i < 50; ++i) {
            if (waitpid(c.pid, &st, WNOHANG) == c.pid) {
                c.pid = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (c.pid > 0) {
            kill(c.pid, SIGKILL);
            waitpid(c.pid, &st, 0);
        }
    }
    if (c.out >= 0) close(c.out);
    c = {};
}

// Milliseconds from spawn to the child's first presented frame; -1 on failure.
double FirstFrameMs(const std::vector<std::string>& args) {
    // Taken before the fork, so process creation and program loading count as part of the start
    // time.
    long long t0 = NowNs();
    Child c = Spawn(args, true);
    if (c.pid < 0) return -1;
    std::string buf;
    double ms = -1;
    long long deadline = t0 + 30'000'000'000ll;
    while (NowNs() < deadline) {
        pollfd p{c.out, POLLIN, 0};
        // The 200 ms limit brings a silent child back to the deadline test; without it the 30
        // seconds could pass unnoticed inside poll.
        if (poll(&p, 1, 200) <= 0) continue;
        char tmp[512];
        ssize_t n = read(c.out, tmp, sizeof tmp);
        // The child closed its output or exited before reporting, so ms stays -1 and Median leaves
        // the run out.
        if (n <= 0) break;
        buf.append(tmp, static_cast<size_t>(n));
        auto at = buf.find("first-frame-ns ");
        // The number may arrive split over two reads, so it is parsed only once its line end is in
        // the buffer. The 15 below is the length of the label with its space. With t0 at
        // 5,000,000,000 and a reported 5,120,000,000 the result is 120 ms; the delay in reading
        // the pipe does not count, as the child supplies the end time.
        if (at != std::string::npos && buf.find('\n', at) != std::string::npos) {
            long long t1 = std::atoll(buf.c_str() + at + 15);
            ms = (t1 - t0) / 1e6;
            break;
        }
    }
    Stop(c);
    return ms;
}

// Resident memory as the kernel reports it, in kB; -1 if the process has no such line, as when it
// has already exited.
long ReadRssKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string s((std::istreambuf_iterator<char>(in)), {});
    // The program name stands in parentheses and may itself hold spaces or brackets, so the split
    // into fields starts after the last closing one.
    auto close = s.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(s.substr(close + 2));
    std::string field;
    std::vector<std::string> f;
    while (rest >> field) f.push_back(field);
    // Fields after the name start at 3 (state); utime is 14, stime 15.
    if (f.size() < 13) return -1;
    // f[0] is field 3, so f[11] and f[12] are user and system time in clock ticks. With 100 ticks
    // a second, 150 and 50 make 2 seconds.
    return (std::atof(f[11].c_str()) + std::atof(f[12].c_str())) / sysconf(_SC_CLK_TCK);
}

struct Steady {
    long rssKb = -1;
    double cpuPercent = -1;
};

// Lets the child run for settle seconds, then takes the CPU time used between two readings that
// are measure seconds apart. Memory is read once, at the end of that window.
Steady MeasureSteady(const std::vector<std::string>& args, double settle, double measure) {
    Child c = Spawn(args, false);
    Steady r;
    if (c.pid < 0) return r;
    // Drain its output so it never blocks on a full pipe.
    std::thread drain([fd = c.out] {
        char tmp[4096];
        while (read(fd, tmp, sizeof tmp) > 0) {
        }
    });
    std::this_thread::sleep_for(std::chrono::duration<double>(settle));
    double c0 = CpuSeconds(c.pid);
    long long t0 = NowNs();
    std::this_thread::sleep_for(std::chrono::duration<double>(measure));
    double c1 = CpuSeconds(c.pid);
    // The real length of the window, since a sleep may last longer than asked. Half a second of
    // CPU over 10 seconds gives 5 %; several busy threads can pass 100 %.
    double wall = (NowNs() - t0) / 1e9;
    r.rssKb = ReadRssKb(c.pid);
    if (c0 >= 0 && c1 >= 0) r.cpuPercent = (c1 - c0) / wall * 100;
    int fd = c.out;
    // Takes the descriptor away from Stop, which would otherwise close it while the drain thread
    // still reads. The order matters: the child's end finishes the pipe, the thread then leaves
    // its loop and is joined, and only then is fd closed.
    c.out = -1;
    Stop(c);
    drain.join();
    close(fd);
    return r;
}

// Failed runs, marked by exactly -1, are dropped first. Seven good runs give the fourth smallest;
// with an even count it is the upper of the two middle values, so four runs give the third.
double Median(std::vector<double> v) {
    v.erase(std::remove(v.begin(), v.end(), -1.0), v.end());
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Figures {
    double title = -1, level = -1;
    Steady steady;
};

}  // namespace

int main(int argc, char** argv) {
    std::string game, before, floor, sizes = "540x960,1080x1920", scene = "casino_level_1";
    int runs = 7;
    double settle = 8, measure = 10;
    // Options are read as name and value pairs: an unknown name is skipped together with its
    // value, and a last name without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--game") game = argv[i + 1];
        else if (a == "--before") before = argv[i + 1];
        else if (a == "--floor") floor = argv[i + 1];
        else if (a == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--size") sizes = argv[i + 1];
        else if (a == "--scene") scene = argv[i + 1];
        else if (a == "--settle") settle = std::atof(argv[i + 1]);
        else if (a == "--measure") measure = std::atof(argv[i + 1]);
    }
    if (game.empty() || floor.empty()) {
        std::fprintf(stderr,
                     "usage: window_compare --game PATH --floor PATH [--before PATH] [--runs N] [--size WxH[,WxH...]] "
                     "[--scene S]\n");
        return 2;
    }
    // The process id in the name keeps two comparisons running at once from sharing a store.
    // Within one size all game runs use the same file; it is removed before the next size.
    std::string store = "/tmp/reelmatch_compare_" + std::to_string(getpid()) + ".db";
    std::vector<std::string> sizeList;
    // The stream holds its own copy of the list, so sizes can serve as the buffer for each piece.
    // It no longer holds the whole list afterwards.
    for (std::stringstream ss(sizes); std::getline(ss, sizes, ',');)
        if (!sizes.empty()) sizeList.push_back(sizes);
    for (const std::string& size : sizeList) {
        std::vector<std::string> floorArgs{floor, "--size", size, "--seconds", "60"};
        std::vector<std::string> quadArgs = floorArgs;
        quadArgs.push_back("--quad");
        auto gameArgs = [&](const std::string& bin, const std::string& sc, double secs) {
            std::vector<std::string> a{bin,      "--size", size,        "--store",           store,
                                       "--seed", "3",      "--seconds", std::to_string(secs)};
            if (!sc.empty()) {
                a.push_back("--scene");
                a.push_back(sc);
            }
            return a;
        };
        // Index 0 is the game and index 1, if present, the earlier build; the row labels below
        // rely on this order.
        std::vector<std::string> games{game};
        if (!before.empty()) games.push_back(before);

        // Interleaved rounds, so a load on the machine falls on every program alike.
        std::vector<double> fFloor, fQuad;
        std::vector<std::vector<double>> fTitle(games.size()), fLevel(games.size());
        for (int r = 0; r < runs; ++r) {
            fFloor.push_back(FirstFrameMs(floorArgs));
            fQuad.push_back(FirstFrameMs(quadArgs));
            for (size_t g = 0; g < games.size(); ++g) {
                // The empty scene name leaves out --scene, which is what makes this the title
                // figure.
                fTitle[g].push_back(FirstFrameMs(gameArgs(games[g], "", 60)));
                fLevel[g].push_back(FirstFrameMs(gameArgs(games[g], scene, 60)));
            }
        }
        double mf = Median(fFloor), mq = Median(fQuad);
        std::printf("%s, start to first frame (median of %d):\n", size.c_str(), runs);
        std::printf("  floor               %7.1f ms\n", mf);
        std::printf("  floor, one quad     %7.1f ms  (%.2f x floor)\n", mq, mq / mf);
        std::vector<Figures> fig(games.size());
        for (size_t g = 0; g < games.size(); ++g) {
            const char* who = g == 0 ? "game" : "before";
            fig[g].title = Median(fTitle[g]), fig[g].level = Median(fLevel[g]);
            std::printf("  %-6s title        %7.1f ms  (%.2f x floor; target <= 1.2)\n", who, fig[g].title,
                        fig[g].title / mf);
            std::printf("  %-6s %-12s %7.1f ms  (%.2f x floor)\n", who, scene.c_str(), fig[g].level, fig[g].level / mf);
        }

        // One run per program, one after another, so these figures are single samples and not
        // medians.
        Steady sf = MeasureSteady(floorArgs, settle, measure);
        Steady sq = MeasureSteady(quadArgs, settle, measure);
        for (size_t g = 0; g < games.size(); ++g)
            fig[g].steady = MeasureSteady(gameArgs(games[g], scene, settle + measure + 30), settle, measure);
        std::printf("%s, after %.0f s, over %.0f s (the level waiting for a tap):\n", size.c_str(), settle, measure);
        std::printf("  resident memory     floor %6.1f MB   floor, one quad %6.1f MB (+%.1f MB)\n", sf.rssKb / 1024.0,
                    sq.rssKb / 1024.0, (sq.rssKb - sf.rssKb) / 1024.0);
        for (size_t g = 0; g < games.size(); ++g) {
            const Steady& sg = fig[g].steady;
            std::printf(
                "  %-6s memory       %6.1f MB   (+%.1f MB over the floor, +%.1f MB over one quad; target <= +25)\n",
                g == 0 ? "game" : "before", sg.rssKb / 1024.0, (sg.rssKb - sf.rssKb) / 1024.0,
                (sg.rssKb - sq.rssKb) / 1024.0);
            // A ratio of 0.00 stands for a floor with no measurable CPU use, which avoids a
            // division by zero.
            std::printf("  %-6s CPU          %6.1f %%    (floor %.1f %%; %.2f x floor; target <= 2)\n",
                        g == 0 ? "game" : "before", sg.cpuPercent, sf.cpuPercent,
                        sf.cpuPercent > 0 ? sg.cpuPercent / sf.cpuPercent : 0.0);
        }
        std::remove(store.c_str());
    }
    return 0;
}
