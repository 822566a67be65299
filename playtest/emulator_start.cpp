#include "playtest/emulator_start.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <vector>

namespace varnel {

namespace {

// What the watcher writes into its report: one write, far below PIPE_BUF, so it arrives whole.
struct Report {
    int kind;
    int value;
};

constexpr int kWatchMilliseconds = 1000;
constexpr int kPollMilliseconds = 10;

[[noreturn]] void sendReport(int report, EmulatorOutcome::Kind kind, int value) {
    const Report r{static_cast<int>(kind), value};
    [[maybe_unused]] const ssize_t written = ::write(report, &r, sizeof r);
    ::_exit(0);
}

// The watcher, after the fork. Only calls that are safe in the child of a process with threads: no memory
// is allocated, nothing of Qt is touched.
[[noreturn]] void watch(const char* program, char* const* argv, int report) {
    ::setsid();
    // Closed by a successful exec; an exec that fails writes its errno into it.
    int exec[2] = {-1, -1};
    if (::pipe2(exec, O_CLOEXEC) != 0) {
        sendReport(report, EmulatorOutcome::Kind::NotStarted, errno);
    }
    const pid_t emulator = ::fork();
    if (emulator < 0) {
        sendReport(report, EmulatorOutcome::Kind::NotStarted, errno);
    }
    if (emulator == 0) {
        ::close(report);
        ::close(exec[0]);
        ::execv(program, argv);
        const int error = errno;
        [[maybe_unused]] const ssize_t written = ::write(exec[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(exec[1]);
    int error = 0;
    ssize_t got = 0;
    do {
        got = ::read(exec[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    if (got == static_cast<ssize_t>(sizeof error)) {
        ::waitpid(emulator, nullptr, 0);
        sendReport(report, EmulatorOutcome::Kind::NotStarted, error);
    }
    for (int waited = 0; waited < kWatchMilliseconds; waited += kPollMilliseconds) {
        int status = 0;
        if (::waitpid(emulator, &status, WNOHANG) == emulator) {
            if (WIFSIGNALED(status)) {
                sendReport(report, EmulatorOutcome::Kind::Killed, WTERMSIG(status));
            }
            const int code = WEXITSTATUS(status);
            sendReport(report, code == 0 ? EmulatorOutcome::Kind::EndedWell : EmulatorOutcome::Kind::Failed,
                       code);
        }
        ::poll(nullptr, 0, kPollMilliseconds);
    }
    // The watcher ends and the emulator, its child, is taken over by the system: nothing waits for it.
    sendReport(report, EmulatorOutcome::Kind::Running, 0);
}

}  // namespace

EmulatorStart::EmulatorStart(const QString& program, const QStringList& arguments, QObject* parent)
    : QObject(parent) {
    // Everything the child needs is made before the fork.
    const QByteArray path = QFile::encodeName(QFileInfo(program).absoluteFilePath());
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString& argument : arguments) {
        words.push_back(QFile::encodeName(argument));
    }
    std::vector<char*> argv;
    for (QByteArray& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        const int error = errno;
        QTimer::singleShot(0, this, [this, error] {
            emit decided({EmulatorOutcome::Kind::NotStarted, error});
        });
        return;
    }
    watcher_ = ::fork();
    if (watcher_ == 0) {
        ::close(pipe[0]);
        watch(path.constData(), argv.data(), pipe[1]);
    }
    ::close(pipe[1]);
    if (watcher_ < 0) {
        const int error = errno;
        ::close(pipe[0]);
        QTimer::singleShot(0, this, [this, error] {
            emit decided({EmulatorOutcome::Kind::NotStarted, error});
        });
        return;
    }
    report_ = pipe[0];
    notifier_ = new QSocketNotifier(report_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &EmulatorStart::readOutcome);
}

// Gone before the watcher reported (the editor ends within the second): the watcher goes, the emulator runs
// on.
EmulatorStart::~EmulatorStart() {
    if (watcher_ > 0) {
        ::kill(watcher_, SIGKILL);
        ::waitpid(watcher_, nullptr, 0);
    }
    if (report_ >= 0) {
        ::close(report_);
    }
}

void EmulatorStart::readOutcome() {
    Report report{};
    ssize_t got = 0;
    do {
        got = ::read(report_, &report, sizeof report);
    } while (got < 0 && errno == EINTR);
    EmulatorOutcome outcome{EmulatorOutcome::Kind::NotStarted, ECHILD};
    if (got == static_cast<ssize_t>(sizeof report)) {
        outcome = {static_cast<EmulatorOutcome::Kind>(report.kind), report.value};
    }
    finish(outcome);
}

void EmulatorStart::finish(EmulatorOutcome outcome) {
    notifier_->setEnabled(false);
    ::close(report_);
    report_ = -1;
    // It has reported, and ends right after.
    ::waitpid(watcher_, nullptr, 0);
    watcher_ = -1;
    emit decided(outcome);
}

}  // namespace varnel
