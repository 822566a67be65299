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
    bool pressed_ = false;
};

}  // namespace varnel
