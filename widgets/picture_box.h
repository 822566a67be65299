#pragma once

#include <QLabel>

namespace varnel {

// One picture of the room editor: shows its picture unscaled one pixel in from its top-left corner, clipped
// to the box less a one-pixel rim, on no background of its own, so that neighbouring boxes meet on the room's
// grid lines and a box's rim shows what lies beneath it. Reports a click of the left button; made pressable
// (widgets/pressable.h), also Space and Enter, with the focus shown along its rim.
class PictureBox : public QLabel {
    Q_OBJECT

public:
    explicit PictureBox(QWidget* parent);

    // The window draws the pictures of its boxes itself, all at once (the room editor, through the room
    // painter): the box keeps its picture, its place and its clicks, and paints nothing of its own.
    void setDrawnByWindow(bool drawn) { drawnByWindow_ = drawn; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void paintPicture(QPaintEvent* event);
    bool pressed_ = false;
    bool drawnByWindow_ = false;
};

}  // namespace varnel
