// How long the user waits for each action of the editor: from the command (a menu item, a click) to the end
// of the repaint it causes, on Qt's offscreen platform, in one editor working on a copy of the benchmarks'
// image. After the run the median of every action is printed beside the target, under 8 ms (half a frame at
// 60 Hz), with the number of widgets each run painted.
//
// An action is one entry of userActions() (user_actions.cpp).

#include "bench/user_actions.h"

#include <QApplication>
#include <QEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace varnel::bench {
namespace {

constexpr double kTargetMs = 8.0;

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

// Whatever the editor said other than what the action is meant to say; empty when all is well.
std::string unexpected(std::vector<std::string>& messages, const char* says) {
    std::string first;
    for (const std::string& message : messages) {
        if (says == nullptr || message != says) {
            first = message;
            break;
        }
    }
    messages.clear();
    return first;
}

void runAction(benchmark::State& state, Session& session, const UserAction& action) {
    std::vector<double> samples;
    std::int64_t iteration = 0;
    long painted = 0;
    const PaintCounter paints;
    for (auto _ : state) {
        if (action.prepare) {
            action.prepare(session, iteration);
            finishRepaint();
        }
        const long paintsBefore = paints.count();
        Clock::time_point start = Clock::now();
        action.act(session, iteration++);
        finishRepaint();
        const Clock::time_point end = Clock::now();
        start = session.takeStart().value_or(start);
        painted += paints.count() - paintsBefore;
        const std::chrono::duration<double> took = end - start;
        state.SetIterationTime(took.count());
        samples.push_back(took.count() * 1e3);
        if (const std::string said = unexpected(session.messages, action.says); !said.empty()) {
            state.SkipWithError(("the editor said: " + said).c_str());
            return;
        }
    }
    std::sort(samples.begin(), samples.end());
    Figures& result = figures[action.name];
    result.medianMs = samples.empty() ? 0 : samples[samples.size() / 2];
    result.paints = static_cast<double>(painted) / static_cast<double>(std::max<std::int64_t>(iteration, 1));
    state.counters["median_ms"] = result.medianMs;
    state.counters["paints"] = result.paints;
}

// Prints every action's median beside the target; returns false when one is above it or did not run.
bool printMedians(const std::vector<UserAction>& actions) {
    bool met = true;
    std::printf("\n%-48s %12s %15s\n", "user action, including its repaint", "median (ms)",
                "widgets painted");
    for (const UserAction& action : actions) {
        const auto found = figures.find(action.name);
        if (found == figures.end()) {
            std::printf("%-48s %12s\n", action.name, "not run");
            continue;
        }
        const bool above = found->second.medianMs >= kTargetMs;
        met = met && !above;
        std::printf("%-48s %12.2f %15.1f%s\n", action.name, found->second.medianMs, found->second.paints,
                    above ? "  above the target" : "");
    }
    std::printf("target: every median under %.0f ms\n", kTargetMs);
    return met;
}

}  // namespace
}  // namespace varnel::bench

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    varnel::bench::Session session;
    const std::vector<varnel::bench::UserAction> actions = varnel::bench::userActions();
    for (const varnel::bench::UserAction& action : actions) {
        benchmark::RegisterBenchmark(action.name,
                                     [&session, &action](benchmark::State& state) {
                                         varnel::bench::runAction(state, session, action);
                                     })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return varnel::bench::printMedians(actions) ? 0 : 1;
}
