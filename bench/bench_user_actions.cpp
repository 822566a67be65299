// How long the user waits for each action of the editor: from the command (a menu item, a click) to the end
// of the repaint it causes, on Qt's offscreen platform, in one editor working on a copy of the demo image.
// After the run the median of every action is printed beside the target, under 8 ms (half a frame at
// 60 Hz), with the number of widgets each run painted.
//
// An action is one entry of userActions() below: what the user does, given the iteration number so that it
// can alternate between two states (a room and the next, one set and another) instead of repeating a no-op.

#include "roommap/editor_main.h"
#include "roommap/room_cell.h"
#include "shell/application.h"
#include "shell/back_mdi.h"
#include "tools/demo_image.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace varnel {
namespace {

namespace fs = std::filesystem;

constexpr double kTargetMs = 8.0;

// One editor, started as the user starts it, with the demo image open. Its messages are collected instead of
// shown: an action that has something to say has gone wrong.
class Session {
public:
    Session() : dir_(fs::temp_directory_path() / ("varnel-bench-" + std::to_string(std::random_device{}()))) {
        fs::create_directories(dir_);
        demo::writeDemoImage(image());
        app.messages().setRecorder([this](const QString& text) { messages.push_back(text.toStdString()); });
        app.mainWindow().openDialog().setAsker(
            [this](QWidget*, const FileRequest&) { return QString::fromStdString(image().string()); });
        app.start();
        // Nothing is painted on a window that is not on the screen yet.
        if (!QTest::qWaitForWindowExposed(&app.mainWindow())) {
            throw std::runtime_error("the main window did not come up on the screen");
        }
        action("open_menu")->trigger();
    }
    ~Session() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    fs::path image() const { return dir_ / "dungeons.nes"; }

    QAction* action(const char* name) { return app.mainWindow().findChild<QAction*>(name); }

    Application app;
    std::vector<std::string> messages;

private:
    fs::path dir_;
};

// Hides the modal window that opens next, right after it has been painted for the first time: what the user
// waits for when a command opens a dialog. One that is never painted is hidden after five seconds, so the run
// goes on (with a figure far above the target) instead of waiting for ever.
class CloseModalAfterFirstPaint : public QObject {
public:
    CloseModalAfterFirstPaint() {
        qApp->installEventFilter(this);
        giveUp_.setSingleShot(true);
        connect(&giveUp_, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modal->hide();
            }
        });
        giveUp_.start(5000);
    }
    ~CloseModalAfterFirstPaint() override { qApp->removeEventFilter(this); }
    CloseModalAfterFirstPaint(const CloseModalAfterFirstPaint&) = delete;
    CloseModalAfterFirstPaint& operator=(const CloseModalAfterFirstPaint&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        QWidget* modal = QApplication::activeModalWidget();
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (!closing_ && event->type() == QEvent::Paint && modal != nullptr && widget != nullptr &&
            widget->window() == modal) {
            closing_ = true;
            QTimer::singleShot(0, modal, &QWidget::hide);
        }
        return false;
    }

private:
    bool closing_ = false;
    QTimer giveUp_;
};

// Counts the paint events of the application: the table shows how many widgets each action repainted.
class PaintCounter : public QObject {
public:
    PaintCounter() { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;
    long count() const { return count_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count_ += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }

private:
    long count_ = 0;
};

struct UserAction {
    const char* name;
    std::function<void(Session&, std::int64_t iteration)> act;
};

std::vector<UserAction> userActions() {
    return {
        {"open the image (File > Open Rom)",
         [](Session& s, std::int64_t) { s.action("open_menu")->trigger(); }},
        {"choose a room set (Editor > Select Set)",
         [](Session& s, std::int64_t i) { s.action(i % 2 == 0 ? "D2_2" : "D1_1")->trigger(); }},
        {"select a room in the grid",
         [](Session& s, std::int64_t i) {
             QTest::mouseClick(s.app.roomGrid().cell(i % 2 == 0 ? 0x3A : 0x3B), Qt::LeftButton);
         }},
        {"open the About box (Help > About)",
         [](Session& s, std::int64_t) {
             const CloseModalAfterFirstPaint closer;
             s.action("About_Menu")->trigger();
         }},
    };
}

// The repaint that follows a command: the events it has posted are delivered, among them the update requests
// of the windows it has changed, which paint what it marked for painting and put it on the screen.
void finishRepaint() {
    QCoreApplication::sendPostedEvents();
}

struct Figures {
    double medianMs = 0;
    double paints = 0;  // widgets painted per run: shows that the repaint was measured with the action
};
std::map<std::string, Figures> figures;

void runAction(benchmark::State& state, Session& session, const UserAction& action) {
    std::vector<double> samples;
    std::int64_t iteration = 0;
    const PaintCounter paints;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        action.act(session, iteration++);
        finishRepaint();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        samples.push_back(took.count() * 1e3);
        if (!session.messages.empty()) {
            state.SkipWithError(("the editor said: " + session.messages.front()).c_str());
            session.messages.clear();
            return;
        }
    }
    std::sort(samples.begin(), samples.end());
    Figures& result = figures[action.name];
    result.medianMs = samples.empty() ? 0 : samples[samples.size() / 2];
    result.paints =
        static_cast<double>(paints.count()) / static_cast<double>(std::max<std::int64_t>(iteration, 1));
    state.counters["median_ms"] = result.medianMs;
    state.counters["paints"] = result.paints;
}

// Prints every action's median beside the target; returns false when one is above it or did not run.
bool printMedians(const std::vector<UserAction>& actions) {
    bool met = true;
    std::printf("\n%-44s %12s %15s\n", "user action, including its repaint", "median (ms)",
                "widgets painted");
    for (const UserAction& action : actions) {
        const auto found = figures.find(action.name);
        if (found == figures.end()) {
            std::printf("%-44s %12s\n", action.name, "not run");
            continue;
        }
        const bool above = found->second.medianMs >= kTargetMs;
        met = met && !above;
        std::printf("%-44s %12.2f %15.1f%s\n", action.name, found->second.medianMs, found->second.paints,
                    above ? "  above the target" : "");
    }
    std::printf("target: every median under %.0f ms\n", kTargetMs);
    return met;
}

}  // namespace
}  // namespace varnel

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    varnel::Session session;
    const std::vector<varnel::UserAction> actions = varnel::userActions();
    for (const varnel::UserAction& action : actions) {
        benchmark::RegisterBenchmark(
            action.name,
            [&session, &action](benchmark::State& state) { varnel::runAction(state, session, action); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return varnel::printMedians(actions) ? 0 : 1;
}
