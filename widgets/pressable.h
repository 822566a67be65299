#pragma once

#include <QColor>
#include <QKeyEvent>
#include <QRect>

class QObject;
class QPainter;
class QWidget;

namespace varnel {

// A picture that acts on a click (a room cell, a door, a column) gets what a button has, so that it can be
// used without a pointer: it takes the keyboard focus, and assistive technology finds a "Press" action on it
// that clicks it. The picture's class emits clicked() and handles its keys with handlePictureKey().
void makePressable(QWidget* picture, Qt::FocusPolicy focus = Qt::StrongFocus);
bool isPressable(const QObject* object);

// The keys of a pressable picture: the arrow keys move the focus to the nearest pressable picture beside it
// in that direction within the same window part, Space acts as a click, Enter as a double-click (or as a
// click, for a picture that knows no double-click). Returns whether the key was one of them.
template <typename Picture>
bool handlePictureKey(Picture& picture, QKeyEvent* event);

// Moves the keyboard focus from `from` to the nearest visible pressable picture of the same parent in the
// direction of an arrow key; false when there is none that way.
bool moveFocusByArrow(QWidget& from, int key);

// The focus rectangle along the inside of `area`, in black or white, whichever stands out on `background`.
void paintFocusMark(QPainter& painter, const QRect& area, const QColor& background);

template <typename Picture>
bool handlePictureKey(Picture& picture, QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Space:
            emit picture.clicked();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if constexpr (requires { picture.doubleClicked(); }) {
                emit picture.doubleClicked();
            } else {
                emit picture.clicked();
            }
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            moveFocusByArrow(picture, event->key());
            return true;
        default:
            return false;
    }
}

}  // namespace varnel
