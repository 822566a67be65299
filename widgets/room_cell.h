#pragma once

#include <QColor>
#include <QFrame>

namespace varnel {

// A grid cell's two colours: blue normally, green for the selected room and the room being edited.
inline const QColor kCellBlue(0, 0, 255);
inline const QColor kCellGreen(0, 255, 0);

// One small coloured square of the room grid or the level map that reports clicks and double-clicks of the
// left button, and the same from the keyboard (Space, Enter). The cells of one grid are one stop of the Tab
// key: the cell that last had the focus takes it, and the arrow keys move it from cell to cell.
class RoomCell : public QFrame {
    Q_OBJECT

public:
    explicit RoomCell(QWidget* parent);

    void setColor(const QColor& color);
    QColor color() const;

signals:
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Not passed on as a second press: a double-click is one click followed by the double-click itself.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QColor color_;
};

}  // namespace varnel
