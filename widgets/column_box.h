#pragma once

#include <QLabel>

namespace varnel {

// One column picture box of the column editor or the column picker: 33 x 225 with a one-pixel rim, the
// picture unscaled from the top-left of its inner area. Normally sunken; the selected box is marked by a flat
// single line instead. It takes the keyboard focus in its window's tab order: Space acts as a click, Enter as
// a double-click.
class ColumnBox : public QLabel {
    Q_OBJECT

public:
    explicit ColumnBox(QWidget* parent);

    void setMarked(bool marked);
    bool isMarked() const { return marked_; }

signals:
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    // Not passed on as a second press: a double-click is one click followed by the double-click itself.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool marked_ = false;
};

inline constexpr int kColumnBoxWidth = 33;
inline constexpr int kColumnBoxHeight = 225;

}  // namespace varnel
