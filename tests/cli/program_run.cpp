/*
 * Runs a program as a child process for the command-line tests and collects its standard output,
 * its standard error and how it ended. runProgram builds the argument and environment arrays
 * before forking, and the child only redirects its streams, changes folder and execs. The parent
 * closes the child's pipe ends and polls. It feeds any input and drains both outputs until each
 * reaches end of file, then reaps the child.
 */
#include "tests/cli/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

extern char** environ;

namespace varnel::test {

namespace {

// Each open end is closed and set to -1, so a second call, or a pipe already half closed, closes
// nothing twice.
void closeBoth(int (&pipe)[2]) {
    for (int& fd : pipe) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
}

// The environment the program gets: this one, with `changes` made.
std::vector<std::string> environmentWith(const ProgramRun& run) {
    std::vector<std::string> all;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text = *entry;
        const std::string_view name = text.substr(0, text.find('='));
        // A listed name drops the inherited entry whether the change sets or removes it. For
        // example, with HOME set to /x and LANG given no value, both inherited HOME and LANG are
        // left out.
        bool changed = false;
        for (const auto& change : run.environment) {
            changed = changed || change.first == name;
        }
        if (!changed) {
            all.emplace_back(text);
        }
    }
    for (const auto& [name, value] : run.environment) {
        // A change without a value only removes its variable, so LANG above ends up unset while
        // HOME becomes /x.
        if (value) {
            all.push_back(name + "=" + *value);
        }
    }
    return all;
}

// In the child, between fork and exec: only calls that are safe there, then the program or exit 127.
[[noreturn]] void becomeProgram(const std::filesystem::path& path, const ProgramRun& run, int in, int out,
                                int err, char* const* argv, char* const* envp) {
    ::dup2(in, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    // A folder that cannot be entered ends the child with 126, which tells it apart from 127 for a
    // program that could not be executed.
    if (run.workingFolder && ::chdir(run.workingFolder->c_str()) != 0) {
        ::_exit(126);
    }
    ::signal(SIGPIPE, SIG_DFL);
    ::execve(path.c_str(), argv, envp);
    ::_exit(127);
}

}  // namespace

// gtest names allow only letters, digits and underscores, so a program named a-b gets the test
// name a_b.
std::string programTestName(const Program& program) {
    std::string name = program.name;
    for (char& c : name) {
        c = c == '-' ? '_' : c;
    }
    return name;
}

void PrintTo(const Program& program, std::ostream* os) {
    *os << program.name;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

ProgramResult runProgram(const std::filesystem::path& path, const ProgramRun& run) {
    std::vector<std::string> words = {path.string()};
    words.insert(words.end(), run.arguments.begin(), run.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> environment = environmentWith(run);
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    // O_CLOEXEC keeps every pipe end out of the executed program, except the copies that dup2
    // placed on its standard streams.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        throw std::runtime_error("no pipes for the program");
    }
    int childIn = in[0];
    // Without input the child reads /dev/null, so a program reading stdin sees end of file at once
    // instead of waiting.
    const int devNull = run.input ? -1 : ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (!run.input) {
        childIn = devNull;
    }
    int childOut = out[1];
    const int outputFile = run.outputFile ? ::open(run.outputFile->c_str(),
                                                   O_WRONLY | O_CLOEXEC | (run.appendOutput ? O_APPEND : 0))
                                          : -1;
    if (run.outputFile) {
        if (outputFile < 0) {
            throw std::runtime_error("cannot open " + run.outputFile->string());
        }
        childOut = outputFile;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        becomeProgram(path, run, childIn, childOut, err[1], argv.data(), envp.data());
    }
    // The parent closes its copies of the child's ends; otherwise the reads below would never see
    // end of file.
    for (const int fd : {in[0], out[1], err[1], devNull, outputFile}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    in[0] = out[1] = err[1] = -1;
    if (!run.input) {
        ::close(in[1]);
        in[1] = -1;
    }
    // The input is fed while the outputs are read, so that neither side waits on a full pipe.
    std::string_view input = run.input ? std::string_view(*run.input) : std::string_view();
    ProgramResult result;
    ::signal(SIGPIPE, SIG_IGN);
    while (out[0] >= 0 || err[0] >= 0) {
        pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
        if (::poll(fds, 3, -1) < 0 && errno != EINTR) {
            break;
        }
        // A hang-up or error also leads to a write, which then fails and closes the pipe. Because
        // SIGPIPE is ignored, the failed write returns an error instead of ending the test.
        if (in[1] >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            const ssize_t written =
                input.empty() ? 0 : ::write(in[1], input.data(), std::min<std::size_t>(input.size(), 65536));
            if (written > 0) {
                input.remove_prefix(static_cast<std::size_t>(written));
            }
            if (input.empty() || written < 0) {
                ::close(in[1]);
                in[1] = -1;
            }
        }
        for (int i = 0; i < 2; ++i) {
            // Hang-up and error are read too; read then returns 0 or -1, which finishes that
            // stream.
            if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
                continue;
            }
            char buffer[65536];
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            int& fd = i == 0 ? out[0] : err[0];
            // The loop ends once both outputs are closed this way.
            if (got <= 0) {
                ::close(fd);
                fd = -1;
            } else {
                (i == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(got));
            }
        }
    }
    closeBoth(in);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Only one of status or signal is filled in; the other keeps ProgramResult's initial value.
    if (WIFEXITED(status)) {
        result.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

}  // namespace varnel::test
