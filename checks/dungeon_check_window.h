#pragma once

#include "romdata/check/dungeon_check.h"

#include <QTimer>
#include <QWidget>

#include <vector>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace varnel {

class ImageDocument;

// The dungeon check of the open image as the file holds it: every finding, grouped by room set and level,
// with a line that counts them and says when the windows hold edits the check cannot see yet. It checks only
// while it is on the screen, and after the command that asked for it has finished, so no action of the other
// windows waits for a check.
class DungeonCheckWindow : public QWidget {
    Q_OBJECT

public:
    explicit DungeonCheckWindow(ImageDocument& document);

    // Checks the image again now, if the window is shown; else when it is shown next.
    void checkAgain();

    // Room for a finding's sentence on one line, and for a dozen of them.
    QSize sizeHint() const override { return {520, 320}; }

    QTreeWidget* findingList() const { return CheckFindings; }
    QLabel* summary() const { return CheckSummary; }

signals:
    // The user activated a finding about a room: that room of that set is wanted in the room editor.
    void roomWanted(int set, int room);
    // The user activated a finding about a level: that level of that set is wanted in its dialog.
    void levelWanted(int set, int level);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void runCheck();
    void showSummary();
    void openFinding(QTreeWidgetItem* item);

private:
    // Asks for a check once the event loop is back, however many signals asked for it meanwhile.
    void scheduleCheck();
    void scheduleSummary();
    void check();
    void listFindings();

    ImageDocument& document_;
    std::vector<DungeonFinding> findings_;
    QString trouble_;  // why the image could not be checked, or empty
    bool stale_ = true;
    QTimer checkTimer_;
    QTimer summaryTimer_;

    QLabel* CheckSummary = nullptr;
    QTreeWidget* CheckFindings = nullptr;
};

}  // namespace varnel
