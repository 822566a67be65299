#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace varnel {

// The one warning the column editor has for its user, about rooms whose shooting statues are part of the
// room's columns. It hides when dismissed.
class WarningsWindow : public QDialog {
    Q_OBJECT

public:
    explicit WarningsWindow(QWidget* parent);

private:
    QPlainTextEdit* Warnings = nullptr;
    QPushButton* okButton = nullptr;
};

// Six lines, each ended by a carriage return and a line feed.
inline constexpr const char* kWarningText =
    "Warning:\r\n"
    "Rooms 23 24 and 28 are special rooms with shooting \r\n"
    "statues\r\n"
    "Unless you did some fancy stuff try not to leave the \r\n"
    "statues alone so they appear on that spot!\r\n"
    "If you don't do it, you'll see bullets shooting at you out of nowhere!\r\n";

}  // namespace varnel
