#pragma once

#include "dungeonmap/map_control.h"
#include "romdata/check/passage_pairing.h"

#include <optional>

namespace varnel {

// One passage of the dungeon map: the side two neighbouring rooms share, laid over their two doors that face
// each other. A control of its own for the keyboard and for screen readers ("Passage 22-23", with both
// sides in its description): a click, Space, Enter or a screen reader's Press asks for its kind. It draws
// only where the pointer or the focus is on it; the rooms beneath show the doors.
class MapPassageButton : public MapControl {
    Q_OBJECT

public:
    MapPassageButton(const Passage& passage, QWidget* parent);

    const Passage& passage() const { return passage_; }
    // The two sides as they stand; nothing where a room beside it is a tunnel or item stash.
    void showSides(std::optional<PassageDoors> doors);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Passage passage_;
    std::optional<PassageDoors> doors_;
    bool described_ = false;
    bool hovered_ = false;
};

// "East side of room 22: Locked; west side of room 23: a plain wall. One way." and how to use it.
QString passageDescription(const Passage& passage, std::optional<PassageDoors> doors);

}  // namespace varnel
