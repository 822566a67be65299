#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QPushButton;

namespace varnel {

class Messages;
class SystemInfo;

// Whose texts the About box shows: the editor's, from the main menu, or the column editor's, from its menu.
enum class AboutFor : std::int16_t { Editor = 0, ColumnEditor = 1 };

// The About box, telling about either the editor as a whole or its column editor, with a way into the
// system's information tool. It hides when dismissed and keeps its texts until the next Change.
class AboutBox : public QDialog {
    Q_OBJECT

public:
    AboutBox(const Messages& messages, SystemInfo& systemInfo, QWidget* parent);

    // 0: the editor's texts, 1: the column editor's; any other value changes nothing.
    void showTextsFor(std::int16_t about);
    void showTextsFor(AboutFor about) { showTextsFor(static_cast<std::int16_t>(about)); }

private slots:
    void startSystemInfo();

private:
    const Messages& messages_;
    SystemInfo& systemInfo_;
    QLabel* picIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* lblSpecialThanks = nullptr;
    QLabel* lblDisclaimer = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;
};

inline constexpr const char* kSysInfoUnavailable = "System Information Is Unavailable At This Time";

}  // namespace varnel
