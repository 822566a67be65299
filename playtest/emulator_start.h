#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <sys/types.h>

class QSocketNotifier;

namespace varnel {

// How the start of an emulator went, as known within its first second.
struct EmulatorOutcome {
    enum class Kind {
        Running,     // still running after a second
        EndedWell,   // ended within the second with status 0 (a launcher that hands on, say)
        NotStarted,  // could not be started at all; `value` is the errno
        Failed,      // ended within the second with status `value`, not 0
        Killed,      // ended within the second by signal `value`
    };
    Kind kind = Kind::Running;
    int value = 0;
    bool ok() const { return kind == Kind::Running || kind == Kind::EndedWell; }
};

// One emulator started for a play test, detached from the editor: it runs on when the editor ends, in a
// session of its own, and the editor never waits for it. A watcher between the two waits up to a second for
// it and reports how it went: an emulator that fails at once (a bad argument, an image it refuses) is told
// with its status rather than taken for started. The watcher ends then, and the emulator goes on alone.
class EmulatorStart : public QObject {
    Q_OBJECT

public:
    // Starts `program` (a path) with `arguments`, never through a shell. The outcome comes with decided(),
    // from the event loop, also when the start fails at once.
    EmulatorStart(const QString& program, const QStringList& arguments, QObject* parent);
    ~EmulatorStart() override;

    EmulatorStart(const EmulatorStart&) = delete;
    EmulatorStart& operator=(const EmulatorStart&) = delete;

signals:
    void decided(varnel::EmulatorOutcome outcome);

private:
    void readOutcome();
    void finish(EmulatorOutcome outcome);

    int report_ = -1;     // the read end of the watcher's report
    pid_t watcher_ = -1;  // the watcher, a child of the editor until it has reported
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace varnel
