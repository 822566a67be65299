#pragma once

#include <QLineEdit>

namespace varnel {

// A one-line text box that reports when the keyboard focus leaves it, where the room properties window checks
// what was typed. A menu or a list popping up over it is not the focus leaving.
class ExitBox : public QLineEdit {
    Q_OBJECT

public:
    explicit ExitBox(QWidget* parent);

signals:
    void focusLeft();

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace varnel
