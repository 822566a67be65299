// The whole-process CPU of the editor's commands (`--version`, `--check`, `--export`, `--import`) beside a
// plain C++ program that moves the same bytes (command_floor): what starting the program costs on top of the
// work. Each command and its floor run in turns as child processes; their CPU (user and system, from wait4)
// is compared. Held to at most 2x for varnel-dungeon-editor, the program users start; varnel-dungeon, the
// commands alone, is shown beside it for information.
//
//   build/bench/bench_commands
//   VARNEL_BENCH_IMAGE=~/my.nes build/bench/bench_commands   # another image than the demo image

#include "bench/floor_pairs.h"
#include "tools/demo_image.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace varnel {
namespace {

namespace fs = std::filesystem;

struct Finished {
    double cpuSeconds = 0;
    int status = -1;
};

// Runs `arguments` with standard input and error from and to /dev/null and standard output into `out`, and
// returns the CPU the process took, its own and the system's on its behalf.
Finished runChild(const std::vector<std::string>& arguments, const fs::path& out = "/dev/null") {
    std::vector<std::string> words = arguments;
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw std::runtime_error("cannot start " + arguments[0]);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// A command and its floor, each a child process, in turns; the benchmark's time is the command's CPU.
void registerCommand(const std::string& name, std::function<std::vector<std::string>()> command,
                     std::function<std::vector<std::string>()> floor, std::vector<int> statuses,
                     bench::Held held) {
    benchmark::RegisterBenchmark(
        name.c_str(),
        [=](benchmark::State& state) {
            double floorSeconds = 0;
            bool commandFirst = true;
            for (auto _ : state) {
                Finished ran;
                Finished floorRan;
                if (commandFirst) {
                    ran = runChild(command());
                    floorRan = runChild(floor());
                } else {
                    floorRan = runChild(floor());
                    ran = runChild(command());
                }
                commandFirst = !commandFirst;
                if (std::find(statuses.begin(), statuses.end(), ran.status) == statuses.end() ||
                    floorRan.status != 0) {
                    state.SkipWithError(("exit status " + std::to_string(ran.status) + " (floor " +
                                         std::to_string(floorRan.status) + ")")
                                            .c_str());
                    break;
                }
                state.SetIterationTime(ran.cpuSeconds);
                floorSeconds += floorRan.cpuSeconds;
            }
            state.counters["floor_ns"] =
                benchmark::Counter(floorSeconds * 1e9, benchmark::Counter::kAvgIterations);
            state.counters["held"] = held == bench::Held::ToTarget ? 1 : 0;
        })
        ->UseManualTime()
        ->MinTime(0.3);
}

std::uintmax_t sizeOf(const fs::path& file) {
    return fs::file_size(file);
}

// The files every pair works on, in a folder of the run's own.
struct Workspace {
    bench::BenchDir dir;
    fs::path image;
    fs::path text;       // the image's text
    fs::path otherText;  // the text of an image whose rooms, layouts and levels all differ from it
};

void writeOther(const fs::path& image, const fs::path& other) {
    std::ifstream in(image, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (std::size_t o = 0x160EE; o < 0x162E6 && o < bytes.size(); ++o) {
        bytes[o] = static_cast<char>(o * 7);
    }
    for (std::size_t o = 0x18710; o < 0x19310 && o < bytes.size(); ++o) {
        bytes[o] = static_cast<char>(o * 13 + 5);
    }
    std::ofstream(other, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void registerPrograms(const std::shared_ptr<Workspace>& work) {
    const std::string floor = VARNEL_COMMAND_FLOOR;
    const std::string image = work->image.string();
    for (const auto& [program, held] :
         {std::pair{std::string(VARNEL_EDITOR_PROGRAM), bench::Held::ToTarget},
          std::pair{std::string(VARNEL_COMMANDS_PROGRAM), bench::Held::ForInformation}}) {
        const std::string tag = fs::path(program).filename().string();
        registerCommand(
            tag + "/version",
            [=] {
                return std::vector<std::string>{program, "--version"};
            },
            [=] {
                return std::vector<std::string>{floor, "version"};
            },
            {0}, held);

        const fs::path findings = work->dir / "findings.txt";
        runChild({program, "--check", image}, findings);
        const std::string findingBytes = std::to_string(sizeOf(findings));
        registerCommand(
            tag + "/check",
            [=] {
                return std::vector<std::string>{program, "--check", image};
            },
            [=] {
                return std::vector<std::string>{floor, "check", image, findingBytes};
            },
            {0, 1}, held);

        const std::string out = (work->dir / "out.json").string();
        const std::string floorOut = (work->dir / "floor.json").string();
        const std::string textBytes = std::to_string(sizeOf(work->text));
        registerCommand(
            tag + "/export",
            [=] {
                return std::vector<std::string>{program, "--export", image, out};
            },
            [=] {
                return std::vector<std::string>{floor, "export", image, floorOut, textBytes};
            },
            {0}, held);

        // Each import brings the other image's text, so every one writes every byte in which the two differ.
        const std::string target = (work->dir / (tag + "-target.nes")).string();
        const std::string floorTarget = (work->dir / (tag + "-floor-target.nes")).string();
        fs::copy_file(work->image, target, fs::copy_options::overwrite_existing);
        fs::copy_file(work->image, floorTarget, fs::copy_options::overwrite_existing);
        const auto texts = std::make_shared<std::pair<int, int>>(0, 0);
        const std::string a = work->otherText.string();
        const std::string b = work->text.string();
        registerCommand(
            tag + "/import",
            [=] {
                return std::vector<std::string>{program, "--import", texts->first++ % 2 ? b : a, target};
            },
            [=] {
                return std::vector<std::string>{floor, "import", texts->second++ % 2 ? b : a, floorTarget};
            },
            {0}, held);
    }
}

}  // namespace
}  // namespace varnel

int main(int argc, char** argv) {
    using namespace varnel;
    auto work = std::make_shared<Workspace>();
    const char* chosen = std::getenv("VARNEL_BENCH_IMAGE");
    work->image = work->dir / "image.nes";
    if (chosen != nullptr && *chosen != '\0') {
        fs::copy_file(chosen, work->image);
    } else {
        demo::writeDemoImage(work->image);
    }
    const fs::path other = work->dir / "other.nes";
    writeOther(work->image, other);
    work->text = work->dir / "image.json";
    work->otherText = work->dir / "other.json";
    for (const auto& [from, to] : {std::pair{work->image, work->text}, std::pair{other, work->otherText}}) {
        if (runChild({VARNEL_COMMANDS_PROGRAM, "--export", from.string(), to.string()}).status != 0) {
            std::fprintf(stderr, "bench_commands: %s cannot be exported\n", from.c_str());
            return 1;
        }
    }
    return bench::runPairs(argc, argv, 2.0, [&] { registerPrograms(work); });
}
