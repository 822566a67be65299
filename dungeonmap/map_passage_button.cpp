/*
 * Describes and draws one passage control of the dungeon map. passageDescription builds the
 * screen-reader text from the passage's two rooms and, when they are known, their door kinds. The
 * constructor sets that text with no doors, and showSides sets it again whenever the doors change.
 * The button paints only while hovered or focused.
 */
#include "dungeonmap/map_passage_button.h"

#include "artwork/door_kinds.h"
#include "romdata/codecs.h"

#include <QPainter>

#include <algorithm>
#include <string>

namespace varnel {

namespace {

QString text(std::string_view view) {
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

QString sideOf(Side side, std::uint8_t room) {
    return text(sideCaption(side)) + " side of room " + QString::fromStdString(byteToHex(room));
}

QString kindText(DoorType type) {
    const std::optional<DoorKind> kind = doorKindOf(type);
    // A door type with no kind reads as a plain wall.
    return kind ? text(doorKindCaption(*kind)) : QStringLiteral("a plain wall");
}

}  // namespace

QString passageDescription(const Passage& passage, std::optional<PassageDoors> doors) {
    const QString near = sideOf(passage.side, passage.room);
    QString far = sideOf(oppositeSide(passage.side), farRoom(passage));
    // The far side follows a semicolon or "and", so its first letter is lowered.
    far[0] = far[0].toLower();
    QString said;
    if (doors) {
        said = near + ": " + kindText(doors->near) + "; " + far + ": " + kindText(doors->far) + ".";
        if (isOneWay(doors->near, doors->far)) {
            said += " One way.";
        }
        said += " Press, a click or Enter chooses its kind for both sides.";
    } else {
        // Without doors there is nothing to choose, so no Press hint is added.
        said = near + " and " + far + ": a tunnel or item stash beside it has no doors.";
    }
    return said + " The arrow keys go to the rooms beside it and the passages in line with it.";
}

MapPassageButton::MapPassageButton(const Passage& passage, QWidget* parent)
    : MapControl(parent), passage_(passage) {
    const std::string name = passageName(passage);
    setAccessibleName(QString::fromStdString(name));
    setObjectName(QString("MapPassage(%1-%2)")
                      .arg(QString::fromStdString(byteToHex(passage.room)),
                           QString::fromStdString(byteToHex(farRoom(passage)))));
    setToolTip(QString::fromStdString(name));
    // described_ is still false here, so this first call builds the description even though doors_
    // already holds nothing.
    showSides(std::nullopt);
}

void MapPassageButton::showSides(std::optional<PassageDoors> doors) {
    // Asked after every change to any room: the text is made only when this passage's sides changed.
    if (described_ && doors == doors_) {
        return;
    }
    described_ = true;
    doors_ = doors;
    setAccessibleDescription(passageDescription(passage_, doors));
}

void MapPassageButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    MapControl::enterEvent(event);
}

void MapPassageButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    MapControl::leaveEvent(event);
}

void MapPassageButton::paintEvent(QPaintEvent*) {
    // Neither hovered nor focused: nothing is drawn and the rooms beneath show through.
    if (!hovered_ && !hasFocus()) {
        return;
    }
    QPainter painter(this);
    // An eighth of the shorter side, at least 1: a 24 by 40 button gets a 3-pixel frame.
    const int line = std::max(1, std::min(width(), height()) / 8);
    if (hovered_) {
        painter.fillRect(rect(), QColor(255, 255, 255, 70));
    }
    // Focus gives a solid white frame; hover alone gives a dotted translucent one.
    painter.setPen(QPen(hasFocus() ? QColor(Qt::white) : QColor(255, 255, 255, 160), line,
                        hasFocus() ? Qt::SolidLine : Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // Inset by half the pen so the whole stroke stays inside the button.
    painter.drawRect(QRectF(rect()).adjusted(line / 2.0, line / 2.0, -line / 2.0, -line / 2.0));
}

}  // namespace varnel
