#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QPushButton;

namespace varnel {

class Application;

// The About box, telling about either the editor as a whole or its column editor, with a way into the
// system's information tool. It hides when dismissed and keeps its texts until the next Change.
class AboutBox : public QDialog {
    Q_OBJECT

public:
    AboutBox(Application& app, QWidget* parent);

    // 0: the editor's texts, 1: the column editor's; any other value changes nothing.
    void Change(std::int16_t about);

private slots:
    void cmdOK_Click();
    void cmdSysInfo_Click();

private:
    Application& app_;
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
