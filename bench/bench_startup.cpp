// What starting the editor costs beside a bare Qt 6 main window with an MDI area: the time from starting the
// process to the first painted main window, and the peak memory of the process. The programs are built in
// this tree and end right after their first paint; each iteration starts each of them once, in turns, so a
// machine that grows busier during the run weighs on all alike. The ratios are printed after the run; beside
// the bare window, the same window with a menu bar shows what Qt itself charges for the first text and menu,
// and the same again with what the editor's first frame shows, built from plain Qt widgets, what Qt charges
// for the editor's first screen (see bare_window.cpp).

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace varnel {
namespace {

// What one start of a program cost.
struct Run {
    double wallMs = 0;  // from starting the process to its end right after the first paint
    double cpuMs = 0;   // user and system time of the process
    double peakMiB = 0;
};

// The environment of the children: this one's, on Qt's offscreen platform unless a platform is chosen already
// (QT_QPA_PLATFORM=xcb under an X server measures the real window system instead).
std::vector<std::string> childEnvironment() {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        env.emplace_back(*entry);
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        env.emplace_back("QT_QPA_PLATFORM=offscreen");
    }
    return env;
}

// Kills a child that has not ended within half a minute (one that never paints), so the run cannot hang.
class Watchdog {
public:
    explicit Watchdog(pid_t pid)
        : thread_([this, pid] {
              std::unique_lock lock(mutex_);
              if (!ended_.wait_for(lock, std::chrono::seconds(30), [this] { return done_; })) {
                  kill(pid, SIGKILL);
              }
          }) {}
    ~Watchdog() {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        ended_.notify_one();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread thread_;
};

// Starts the program, waits for it to end and returns what it cost; an empty `error` means it ran and ended
// with status 0.
Run startOnce(const char* program, const char* argument, std::string& error) {
    static const std::vector<std::string> env = childEnvironment();
    std::vector<char*> envp;
    for (const std::string& entry : env) {
        envp.push_back(const_cast<char*>(entry.c_str()));
    }
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(argument), nullptr};

    // Qt's remarks on the platform would drown the table; run the program by hand to see them.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&quiet, STDOUT_FILENO, STDERR_FILENO);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program, &quiet, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (failed != 0) {
        error = std::string("cannot start ") + program + ": " + std::strerror(failed);
        return {};
    }
    const Watchdog watchdog(pid);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        error = std::string("lost ") + program + ": " + std::strerror(errno);
        return {};
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = std::string(program) + " did not end by itself after its first paint (wait status " +
                std::to_string(status) + ")";
    }
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return {took.count(), ms(usage.ru_utime) + ms(usage.ru_stime),
            static_cast<double>(usage.ru_maxrss) / 1024};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct Program {
    const char* label;
    const char* path;
    const char* argument;  // or null
};
constexpr Program kEditor{"editor", VARNEL_EDITOR_FIRST_PAINT, nullptr};
constexpr Program kBare{"bare window", VARNEL_BARE_WINDOW, nullptr};
constexpr Program kBareMenus{"bare + menu bar", VARNEL_BARE_WINDOW, "--menu-bar"};
constexpr Program kBareFirstScreen{"bare + first screen", VARNEL_BARE_WINDOW, "--first-screen"};
constexpr std::array<Program, 4> kPrograms{kEditor, kBare, kBareMenus, kBareFirstScreen};

// The medians of each program's runs, in the order of kPrograms.
std::array<Run, kPrograms.size()> medians{};

void BM_StartToFirstPaint(benchmark::State& state) {
    std::array<std::array<std::vector<double>, 3>, kPrograms.size()> samples;
    for (auto _ : state) {
        std::string error;
        for (std::size_t p = 0; p < kPrograms.size(); ++p) {
            const Run run = startOnce(kPrograms[p].path, kPrograms[p].argument, error);
            if (!error.empty()) {
                state.SkipWithError(error.c_str());
                return;
            }
            if (p == 0) {
                state.SetIterationTime(run.wallMs / 1e3);
            }
            samples[p][0].push_back(run.wallMs);
            samples[p][1].push_back(run.cpuMs);
            samples[p][2].push_back(run.peakMiB);
        }
    }
    for (std::size_t p = 0; p < kPrograms.size(); ++p) {
        medians[p] = {median(samples[p][0]), median(samples[p][1]), median(samples[p][2])};
    }
    state.counters["editor_MiB"] = medians[0].peakMiB;
    state.counters["bare_ms"] = medians[1].wallMs;
    state.counters["bare_MiB"] = medians[1].peakMiB;
}
BENCHMARK(BM_StartToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Prints the medians side by side with the editor's ratios to each; returns false when a ratio to the same
// first screen built from plain Qt widgets, the fairest reference, is above `target`. The bare window's
// figures stand beside it as information: what Qt charges for any window at all.
bool printRatios(double target) {
    if (medians[1].wallMs <= 0 || medians[2].wallMs <= 0 || medians[3].wallMs <= 0) {
        std::printf("\nno figures: the run did not complete\n");
        return false;
    }
    struct Row {
        const char* name;
        double Run::*field;
        bool judged;
    };
    const Row rows[] = {{"start to first paint (ms)", &Run::wallMs, true},
                        {"  of it CPU time (ms)", &Run::cpuMs, false},
                        {"peak resident memory (MiB)", &Run::peakMiB, true}};
    std::printf("\n%-27s %7s %12s %6s %16s %6s %20s %6s\n", "median of the runs", kEditor.label, kBare.label,
                "ratio", kBareMenus.label, "ratio", kBareFirstScreen.label, "ratio");
    bool met = true;
    for (const Row& row : rows) {
        const double editor = medians[0].*row.field;
        const double bare = medians[1].*row.field;
        const double bareMenus = medians[2].*row.field;
        const double bareFirstScreen = medians[3].*row.field;
        const bool above = row.judged && editor > target * bareFirstScreen;
        met = met && !above;
        std::printf("%-27s %7.1f %12.1f %6.2f %16.1f %6.2f %20.1f %6.2f%s\n", row.name, editor, bare,
                    editor / bare, bareMenus, editor / bareMenus, bareFirstScreen, editor / bareFirstScreen,
                    above ? "  above the target" : "");
    }
    std::printf("target: start-up and memory at most %.1f times those of the same first screen in plain Qt\n",
                target);
    return met;
}
}  // namespace
}  // namespace varnel

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return varnel::printRatios(1.1) ? 0 : 1;
}
