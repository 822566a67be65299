// What starting the editor costs beside a bare Qt 6 main window with an MDI area: the time from starting the
// process to the first painted main window, and the peak memory of the process. The programs are built in
// this tree and end right after their first paint; each iteration starts each of them once, in turns, so a
// machine that grows busier during the run weighs on all alike. The ratios are printed after the run; beside
// the bare window, the same window with a menu bar shows what Qt itself charges for the first text and menu,
// and the same again with what the editor's first frame shows, built from plain Qt widgets, what Qt charges
// for the editor's first screen (see bare_window.cpp).

#include "bench/bench_images.h"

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
#include <filesystem>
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

// Starts the program with `arguments`, waits for it to end and returns what it cost; an empty `error` means
// it ran and ended with status 0. With `output`, what the program printed (a line or two) is put there.
Run startOnce(const char* program, const std::vector<std::string>& arguments, std::string& error,
              std::string* output = nullptr) {
    static const std::vector<std::string> env = childEnvironment();
    std::vector<char*> envp;
    for (const std::string& entry : env) {
        envp.push_back(const_cast<char*>(entry.c_str()));
    }
    envp.push_back(nullptr);
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    // Qt's remarks on the platform would drown the table; run the program by hand to see them.
    int printed[2] = {-1, -1};
    if (output != nullptr && pipe(printed) != 0) {
        error = std::string("no pipe for ") + program + ": " + std::strerror(errno);
        return {};
    }
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (output != nullptr) {
        posix_spawn_file_actions_adddup2(&quiet, printed[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&quiet, printed[0]);
        posix_spawn_file_actions_addclose(&quiet, printed[1]);
    } else {
        posix_spawn_file_actions_adddup2(&quiet, STDERR_FILENO, STDOUT_FILENO);
    }

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program, &quiet, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (output != nullptr) {
        close(printed[1]);
    }
    if (failed != 0) {
        if (output != nullptr) {
            close(printed[0]);
        }
        error = std::string("cannot start ") + program + ": " + std::strerror(failed);
        return {};
    }
    const Watchdog watchdog(pid);
    if (output != nullptr) {
        // Read to its end before waiting, so that a program that prints more than a pipe holds cannot stall.
        char buffer[4096];
        for (ssize_t got = 0; (got = read(printed[0], buffer, sizeof buffer)) != 0;) {
            if (got > 0) {
                output->append(buffer, static_cast<std::size_t>(got));
            } else if (errno != EINTR) {
                break;
            }
        }
        close(printed[0]);
    }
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

// The image the editor starts on: a copy of the benchmarks' image in a folder of its own, removed at the end.
class StartImage {
public:
    StartImage()
        : dir_(std::filesystem::temp_directory_path() / ("varnel-bench-start-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(dir_);
        bench::writeBenchImage(path());
    }
    ~StartImage() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    StartImage(const StartImage&) = delete;
    StartImage& operator=(const StartImage&) = delete;
    std::string path() const { return (dir_ / "dungeons.nes").string(); }

private:
    std::filesystem::path dir_;
};
const StartImage& startImage() {
    static const StartImage image;
    return image;
}

struct Program {
    const char* label;
    const char* path;
    bool onImage;                   // given the start image first
    std::vector<std::string> more;  // the arguments after it
};
const Program kEditor{"editor", VARNEL_EDITOR_FIRST_PAINT, false, {}};
const Program kEditorWithWork{"editor, image + map", VARNEL_EDITOR_FIRST_PAINT, true, {"--map"}};
const Program kBare{"bare window", VARNEL_BARE_WINDOW, false, {}};
const Program kBareMenus{"bare + menu bar", VARNEL_BARE_WINDOW, false, {"--menu-bar"}};
const Program kBareFirstScreen{"bare + first screen", VARNEL_BARE_WINDOW, false, {"--first-screen"}};
const std::array<const Program*, 5> kPrograms{&kEditor, &kEditorWithWork, &kBare, &kBareMenus,
                                              &kBareFirstScreen};

std::vector<std::string> argumentsOf(const Program& program) {
    std::vector<std::string> arguments;
    if (program.onImage) {
        arguments.push_back(startImage().path());
    }
    arguments.insert(arguments.end(), program.more.begin(), program.more.end());
    return arguments;
}

// The medians of each program's runs, in the order of kPrograms.
std::array<Run, kPrograms.size()> medians{};

void BM_StartToFirstPaint(benchmark::State& state) {
    std::array<std::array<std::vector<double>, 3>, kPrograms.size()> samples;
    for (auto _ : state) {
        std::string error;
        for (std::size_t p = 0; p < kPrograms.size(); ++p) {
            const Run run = startOnce(kPrograms[p]->path, argumentsOf(*kPrograms[p]), error);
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
    state.counters["with_work_ms"] = medians[1].wallMs;
    state.counters["bare_ms"] = medians[2].wallMs;
    state.counters["bare_MiB"] = medians[2].peakMiB;
}
BENCHMARK(BM_StartToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The first uses of a freshly started editor, each the median of its runs in milliseconds.
struct FirstUses {
    double firstRoom = 0;
    double nextRoom = 0;
    double firstMap = 0;
    double nextMap = 0;
};
FirstUses firstUses;

// Two figures a run of editor_first_use printed, or false.
bool readPair(const std::string& printed, double& first, double& next) {
    return std::sscanf(printed.c_str(), "%lf %lf", &first, &next) == 2;
}

void BM_FirstRoomAndMap(benchmark::State& state) {
    std::array<std::vector<double>, 4> samples;
    for (auto _ : state) {
        double took = 0;
        for (const char* use : {"room", "map"}) {
            std::string error;
            std::string printed;
            const Run run = startOnce(VARNEL_EDITOR_FIRST_USE, {startImage().path(), use}, error, &printed);
            double first = 0;
            double next = 0;
            if (error.empty() && !readPair(printed, first, next)) {
                error = std::string("editor_first_use ") + use + " printed no figures";
            }
            if (!error.empty()) {
                state.SkipWithError(error.c_str());
                return;
            }
            const std::size_t at = std::strcmp(use, "room") == 0 ? 0 : 2;
            samples[at].push_back(first);
            samples[at + 1].push_back(next);
            took += run.wallMs;
        }
        state.SetIterationTime(took / 1e3);
    }
    firstUses = {median(samples[0]), median(samples[1]), median(samples[2]), median(samples[3])};
    state.counters["first_room_ms"] = firstUses.firstRoom;
    state.counters["first_map_ms"] = firstUses.firstMap;
}
BENCHMARK(BM_FirstRoomAndMap)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(5.0);

// Prints one editor's medians beside the three plain-Qt programs, with its ratios to each; returns false when
// a judged ratio to the same first screen built from plain Qt widgets, the fairest reference, is above
// `target`. The bare window's figures stand beside it as information: what Qt charges for any window at all.
bool printEditor(std::size_t editor, double target, bool judgeCpu, bool judgeMemory) {
    struct Row {
        const char* name;
        double Run::*field;
        bool judged;
    };
    const Row rows[] = {{"start to first paint (ms)", &Run::wallMs, true},
                        {"  of it CPU time (ms)", &Run::cpuMs, judgeCpu},
                        {"peak resident memory (MiB)", &Run::peakMiB, judgeMemory}};
    std::printf("\n%-27s %20s %12s %6s %16s %6s %20s %6s\n", "median of the runs", kPrograms[editor]->label,
                kBare.label, "ratio", kBareMenus.label, "ratio", kBareFirstScreen.label, "ratio");
    bool met = true;
    for (const Row& row : rows) {
        const double own = medians[editor].*row.field;
        const double bare = medians[2].*row.field;
        const double bareMenus = medians[3].*row.field;
        const double bareFirstScreen = medians[4].*row.field;
        const bool above = row.judged && own > target * bareFirstScreen;
        met = met && !above;
        std::printf("%-27s %20.1f %12.1f %6.2f %16.1f %6.2f %20.1f %6.2f%s%s\n", row.name, own, bare,
                    own / bare, bareMenus, own / bareMenus, bareFirstScreen, own / bareFirstScreen,
                    row.judged ? "" : "  (information)", above ? "  above the target" : "");
    }
    std::printf("target: the figures judged at most %.1f times those of the same first screen in plain Qt\n",
                target);
    return met;
}

bool printRatios() {
    bool met = true;
    if (medians[0].wallMs <= 0 || medians[4].wallMs <= 0) {
        std::printf("\nno start-up figures: the run did not complete\n");
        met = false;
    } else {
        // The plain start: the first screen and its memory.
        met = printEditor(0, 1.1, false, true) && met;
        // Started with work: an image named on the command line and the map open before the first frame,
        // the time the user waits and the work the machine does for it.
        met = printEditor(1, 1.3, true, false) && met;
    }
    if (firstUses.nextRoom <= 0 || firstUses.firstMap <= 0) {
        std::printf("\nno first-use figures: the run did not complete\n");
        return false;
    }
    const double roomRatio = firstUses.firstRoom / firstUses.nextRoom;
    const bool roomAbove = roomRatio > 2.0;
    const bool mapAbove = firstUses.firstMap >= 16.0;
    std::printf("\n%-44s %10s %10s %7s\n", "first use after start-up, median (ms)", "first", "next", "ratio");
    std::printf("%-44s %10.2f %10.2f %7.2f%s\n", "a room opened from the grid (double-click)",
                firstUses.firstRoom, firstUses.nextRoom, roomRatio, roomAbove ? "  above the target" : "");
    std::printf("%-44s %10.2f %10.2f %7.2f%s\n", "the dungeon map opened (Tools > Dungeon Map)",
                firstUses.firstMap, firstUses.nextMap, firstUses.firstMap / firstUses.nextMap,
                mapAbove ? "  above the target" : "");
    std::printf("target: the first room at most 2 times the next; the first map under 16 ms\n");
    return met && !roomAbove && !mapAbove;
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
    return varnel::printRatios() ? 0 : 1;
}
