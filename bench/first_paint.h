#pragma once

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

namespace varnel::bench {

// Ends the program as soon as its main window has been painted for the first time, so a start-up can be timed
// from outside: from the start of the process to the first frame the user could see. Watches every object of
// the application, so it needs no handle on the window and works the same for any program.
class QuitAfterFirstPaint : public QObject {
public:
    explicit QuitAfterFirstPaint(QApplication& qt) { qt.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The first widget of the main window to paint (the window itself paints nothing where its children
        // cover it) starts the frame.
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (!painted_ && event->type() == QEvent::Paint && widget != nullptr &&
            qobject_cast<QMainWindow*>(widget->window()) != nullptr) {
            painted_ = true;
            // Runs once this paint, the other paints of the frame and its flush to the screen are done.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    bool painted_ = false;
};

}  // namespace varnel::bench
