#pragma once

#include <QAbstractButton>

namespace varnel {

// What the rooms and passages of the dungeon map have in common: each is a button to the keyboard and to
// screen readers, a click or Space presses it and Enter acts on it. Together they are one stop of the Tab
// key, as the room grid is: only the one that had the focus last takes it from Tab, and the arrow keys move
// within.
class MapControl : public QAbstractButton {
    Q_OBJECT

public:
    explicit MapControl(QWidget* parent);

    // Whether Tab stops here: the map's one stop.
    void setTabStop(bool stop);
    // The keyboard modifiers held when the last click was made with the mouse; none for Space or a screen
    // reader's Press.
    Qt::KeyboardModifiers clickModifiers() const { return clickModifiers_; }

signals:
    void focused();
    // An arrow key, with the modifiers held.
    void arrowPressed(int key, Qt::KeyboardModifiers modifiers);
    // Enter or Return.
    void entered();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Qt::KeyboardModifiers clickModifiers_;
};

}  // namespace varnel
