/*
 * Shows the document's dungeon check as a tree, grouped by room set and then by level or "Rooms",
 * with a summary label above it. Signals that change the file (a write, another image, a set
 * loaded) mark the result stale and start a single-shot zero-interval timer. As a result, any
 * number of those signals in one pass of the event loop lead to one check. Edit signals only
 * refresh the summary, in the same way. Nothing is checked while the window is hidden: showEvent
 * runs a check that is due, or else refreshes the summary. Each finding's item keeps in its data
 * what it points at, and activating the item emits roomWanted or levelWanted.
 */
#include "checks/dungeon_check_window.h"

#include "document/image_document.h"
#include "romdata/room_set_cache.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>
#include <map>

namespace varnel {

namespace {

// What an item of the list stands for, kept in its data.
enum class Entry { Group, Room, Level };
// Custom roles from Qt::UserRole up, each distinct, so one item holds its kind, set and place
// together.
constexpr int kEntryRole = Qt::UserRole;
constexpr int kSetRole = Qt::UserRole + 1;
constexpr int kPlaceRole = Qt::UserRole + 2;  // the room, or the level

QString fromStd(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// For example, a count of 1 gives "1 error" and a count of 0 gives "0 errors".
QString counted(int count, const char* one, const char* many) {
    return QString("%1 %2").arg(count).arg(QString::fromUtf8(count == 1 ? one : many));
}

// Note leaves the switch and gets the information icon that follows it.
QIcon severityIcon(Severity severity) {
    switch (severity) {
        case Severity::Error:
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
        case Severity::Warning:
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        case Severity::Note:
            break;
    }
    return QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
}

// The sentence as a line of the list: it starts a line of its own, so it starts with a capital.
QString lineOf(const DungeonFinding& finding) {
    QString line = fromStd(finding.sentence);
    if (!line.isEmpty()) {
        line[0] = line[0].toUpper();
    }
    return line;
}

// With a null parent the item belongs to no tree until addTopLevelItem is called, as listFindings
// does for set items.
QTreeWidgetItem* groupItem(QTreeWidgetItem* parent, const QString& text, int set) {
    auto* item = new QTreeWidgetItem(parent, {text});
    item->setData(0, kEntryRole, static_cast<int>(Entry::Group));
    item->setData(0, kSetRole, set);
    return item;
}

}  // namespace

DungeonCheckWindow::DungeonCheckWindow(ImageDocument& document) : document_(document) {
    setObjectName("DungeonCheck");
    setWindowTitle("Check Dungeon");

    CheckSummary = new QLabel(this);
    CheckSummary->setObjectName("CheckSummary");
    CheckSummary->setWordWrap(true);
    CheckSummary->setTextFormat(Qt::PlainText);
    CheckFindings = new QTreeWidget(this);
    CheckFindings->setObjectName("CheckFindings");
    CheckFindings->setAccessibleName("Findings");
    CheckFindings->setAccessibleDescription(
        "What the check found, by room set and level. Enter or a double-click opens the room or the level.");
    CheckFindings->setHeaderHidden(true);
    CheckFindings->setColumnCount(1);
    CheckFindings->setRootIsDecorated(true);
    CheckFindings->setUniformRowHeights(true);
    CheckFindings->header()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CheckSummary);
    layout->addWidget(CheckFindings, 1);
    // Focus given to the window goes on to the finding list, so the keys work at once.
    setFocusProxy(CheckFindings);

    // A zero interval fires once control is back in the event loop; starting the timer while it is
    // running only restarts it, so repeated requests never queue a second run.
    checkTimer_.setSingleShot(true);
    checkTimer_.setInterval(0);
    summaryTimer_.setSingleShot(true);
    summaryTimer_.setInterval(0);
    connect(&checkTimer_, &QTimer::timeout, this, &DungeonCheckWindow::runCheck);
    connect(&summaryTimer_, &QTimer::timeout, this, &DungeonCheckWindow::showSummary);
    // Enter and a double-click both activate an item.
    connect(CheckFindings, &QTreeWidget::itemActivated, this, &DungeonCheckWindow::openFinding);

    // What the file holds changes with a save and with another image; a set chosen is read from the file
    // again, which may have changed meanwhile.
    connect(&document_, &ImageDocument::imageWritten, this, &DungeonCheckWindow::checkAgain);
    connect(&document_, &ImageDocument::imageOpened, this, &DungeonCheckWindow::checkAgain);
    connect(&document_, &ImageDocument::roomSetLoaded, this, &DungeonCheckWindow::checkAgain);
    // Edits change only whether the windows hold what the check cannot see.
    connect(&document_, &ImageDocument::roomChanged, this, &DungeonCheckWindow::scheduleSummary);
    connect(&document_, &ImageDocument::levelChanged, this, &DungeonCheckWindow::scheduleSummary);
    connect(&document_, &ImageDocument::layoutChanged, this, &DungeonCheckWindow::scheduleSummary);
    // stale_ starts true, so the first show runs a check; until then the label says what it can
    // without one.
    showSummary();
}

void DungeonCheckWindow::checkAgain() {
    // stale_ is set even while hidden, so the next showEvent checks instead of only refreshing the
    // summary.
    stale_ = true;
    scheduleCheck();
}

void DungeonCheckWindow::scheduleCheck() {
    // While hidden nothing is started; stale_ remembers that a check is due.
    if (isVisible()) {
        checkTimer_.start();
    }
}

void DungeonCheckWindow::scheduleSummary() {
    if (isVisible()) {
        summaryTimer_.start();
    }
}

void DungeonCheckWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Without a stale result only the summary is refreshed, because edits made while the window
    // was hidden did not schedule one.
    if (stale_) {
        check();
    } else {
        showSummary();
    }
}

void DungeonCheckWindow::runCheck() {
    // The window may have been hidden between the timer's start and its timeout.
    if (isVisible()) {
        check();
    }
}

void DungeonCheckWindow::check() {
    // stale_ is cleared first. A failing check leaves findings_ empty, with its reason in trouble_
    // for the summary. Without an open image, both stay empty.
    stale_ = false;
    findings_.clear();
    trouble_.clear();
    if (document_.isOpen()) {
        try {
            findings_ = document_.checkImage();
        } catch (const std::exception& error) {
            trouble_ = QString::fromUtf8(error.what());
        }
    }
    listFindings();
    showSummary();
}

void DungeonCheckWindow::listFindings() {
    // The finding the user was on stays the current one when it is still there.
    const QTreeWidgetItem* current = CheckFindings->currentItem();
    // The finding is recognised by its tooltip, which joins place, severity and sentence; the
    // first item with the same tooltip becomes current again.
    const QString currentTip = current != nullptr ? current->toolTip(0) : QString();
    CheckFindings->clear();
    // operator[] inserts a null pointer for a new key, so each set and group item is made once, in
    // the order its first finding arrives.
    std::map<int, QTreeWidgetItem*> sets;
    std::map<std::pair<int, int>, QTreeWidgetItem*> groups;  // (set, level), level 0 for the rooms
    QTreeWidgetItem* keep = nullptr;
    for (const DungeonFinding& finding : findings_) {
        QTreeWidgetItem*& setItem = sets[finding.set];
        if (setItem == nullptr) {
            setItem = groupItem(nullptr, fromStd(roomSetCaption(finding.set)), finding.set);
            CheckFindings->addTopLevelItem(setItem);
        }
        // Findings about rooms share the group under key level 0.
        const int level = finding.level ? finding.level->level : 0;
        QTreeWidgetItem*& group = groups[{finding.set, level}];
        if (group == nullptr) {
            group = groupItem(
                setItem,
                finding.level ? fromStd(levelTitle(finding.level->quest, level)) : QStringLiteral("Rooms"),
                finding.set);
        }
        auto* item = new QTreeWidgetItem(group, {lineOf(finding)});
        item->setIcon(0, severityIcon(finding.severity));
        const QString severity = fromStd(severityName(finding.severity));
        item->setToolTip(0,
                         fromStd(findingPlace(finding)) + ": " + severity + ": " + fromStd(finding.sentence));
        // A screen reader says what the icon shows.
        item->setData(0, Qt::AccessibleTextRole, severity + ": " + fromStd(finding.sentence));
        item->setData(0, kEntryRole, static_cast<int>(finding.level ? Entry::Level : Entry::Room));
        item->setData(0, kSetRole, finding.set);
        // The place is the level, else the room, else -1 when the finding names neither;
        // openFinding ignores -1.
        item->setData(0, kPlaceRole, finding.level ? level : (finding.room ? int{*finding.room} : -1));
        if (keep == nullptr && !currentTip.isEmpty() && item->toolTip(0) == currentTip) {
            keep = item;
        }
    }
    CheckFindings->expandAll();
    if (keep != nullptr) {
        CheckFindings->setCurrentItem(keep);
    } else if (QTreeWidgetItem* active =
                   sets.count(document_.activeSet()) != 0 ? sets[document_.activeSet()] : nullptr) {
        // The set the user works on comes first into view.
        CheckFindings->setCurrentItem(active);
        CheckFindings->scrollToItem(active, QAbstractItemView::PositionAtTop);
    }
}

void DungeonCheckWindow::showSummary() {
    QString text;
    if (!document_.isOpen()) {
        text = "No image is open. Open one with File > Open Rom, and its dungeons are checked here.";
    } else if (!trouble_.isEmpty()) {
        text = "The image could not be checked. " + trouble_;
    } else {
        const FindingCounts counts = countFindings(findings_);
        text = counted(counts.errors, "error", "errors") + ", " +
               counted(counts.warnings, "warning", "warnings") + ", " +
               counted(counts.notes, "note", "notes") + " in the image as saved.";
        if (document_.hasUnsavedEdits()) {
            text += " Windows hold unsaved edits, which the check does not see until they are saved.";
        }
    }
    // The label is set only when its text changes, since the summary timer may fire with nothing
    // new to show.
    if (CheckSummary->text() != text) {
        CheckSummary->setText(text);
    }
}

void DungeonCheckWindow::openFinding(QTreeWidgetItem* item) {
    if (item == nullptr) {
        return;
    }
    const int set = item->data(0, kSetRole).toInt();
    const int place = item->data(0, kPlaceRole).toInt();
    // Group items store no place, so activating one emits nothing.
    switch (static_cast<Entry>(item->data(0, kEntryRole).toInt())) {
        case Entry::Room:
            if (place >= 0) {
                emit roomWanted(set, place);
            }
            break;
        case Entry::Level:
            emit levelWanted(set, place);
            break;
        case Entry::Group:
            break;
    }
}

}  // namespace varnel
