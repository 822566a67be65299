

/*
 * Builds the Room Properties window: labelled lists, colour and exit boxes and two check boxes,
 * set in a fixed-size grid with separator lines, and then shows the controls that fit the open
 * room's layout. The constructor runs a set order: controls, list entries, signal connections,
 * then a first showOpenRoom, which fills the controls from the document and calls showControlsFor.
 * showControlsFor hides and shows groups by layout kind and resizes the enclosing MDI frame, so
 * the window never keeps room for hidden controls.
 */
#include "roomdialogs/room_properties.h"

#include "document/image_document.h"
#include "romdata/layout_table.h"
#include "romdata/name_tables.h"
#include "roomdialogs/exit_box.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>

#include <string_view>
#include <vector>

namespace varnel {

namespace {

QLabel* makeLabel(QWidget* parent, const char* name, const char* text, QWidget* buddy) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(name);
    // A screen reader names the box after its label.
    label->setBuddy(buddy);
    return label;
}

QComboBox* makeList(QWidget* parent, const char* name) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    return list;
}

// Long entries stay readable in the open list while the closed box keeps the window narrow.
void fillList(QComboBox* list, const std::vector<std::string_view>& entries, int visibleCharacters) {
    for (const std::string_view entry : entries) {
        list->addItem(QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size())));
    }
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(visibleCharacters);
    // The open list is made as wide as its widest entry plus a margin, so it can be wider than the
    // closed box, whose width comes from visibleCharacters alone.
    list->view()->setMinimumWidth(list->view()->sizeHintForColumn(0) + 24);
    list->setMaxVisibleItems(16);
}

// Wide enough for its few characters and no wider.
template <typename Box>
Box* makeBox(Box* box, const char* name, int maxLength) {
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    // The width of one more 'W' than the box can hold, plus 12 pixels for the frame: a
    // two-character exit box is as wide as "WWW" plus 12.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString(maxLength + 1, QChar('W'))) + 12);
    return box;
}

QFrame* makeLine(QWidget* parent, int number) {
    auto* line = new QFrame(parent);
    line->setObjectName(QString("Line%1").arg(number));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

RoomProperties::RoomProperties(ImageDocument& document, const Messages& messages)
    : document_(document), messages_(messages) {
    setObjectName("RoomProperties");
    setWindowTitle("Room Properties[*]");
    buildControls();
    // The lists are filled before connectControls runs. Adding the first entry makes it current
    // and emits currentIndexChanged, and while no connection exists that emission cannot reach
    // choose and become an edit of the room.
    buildLists();
    connectControls();
    connect(&document_, &ImageDocument::roomChanged, this, &RoomProperties::showOpenRoom);
    // Draws the room the document has open now, since roomChanged only reports later changes.
    showOpenRoom();
}

void RoomProperties::buildControls() {
    Monster_Combo = makeList(this, "Monster_Combo");
    Monster_Quantity_Combo = makeList(this, "Monster_Quantity_Combo");
    Monster_Quantity_Combo->setAccessibleName("Enemy quantity");
    ItemList = makeList(this, "ItemList");
    ItemDropAtCombo = makeList(this, "ItemDropAtCombo");
    SpecCombo = makeList(this, "SpecCombo");
    RoarCombo = makeList(this, "RoarCombo");
    Ocolor = makeBox(new QLineEdit(this), "Ocolor", 1);
    Icolor = makeBox(new QLineEdit(this), "Icolor", 1);
    Tunnel_Exit1 = makeBox(new ExitBox(this), "Tunnel_Exit1", 2);
    Tunnel_Exit2 = makeBox(new ExitBox(this), "Tunnel_Exit2", 2);
    Tunnel_Exit2->setAccessibleName("Tunnel Exit 2");
    DarkRoom = new QCheckBox("Dark room on Entry?", this);
    DarkRoom->setObjectName("DarkRoom");
    PushBlock = new QCheckBox("Pushable Block?", this);
    PushBlock->setObjectName("PushBlock");

    lblEnemies = makeLabel(this, "lblEnemies", "Enemies:", Monster_Combo);
    lblItem = makeLabel(this, "lblItem", "Item Drop:", ItemList);
    lblItemDropAt = makeLabel(this, "lblItemDropAt", "At:", ItemDropAtCombo);
    lblSpecial = makeLabel(this, "lblSpecial", "Special Properties:", SpecCombo);
    lblRoar = makeLabel(this, "lblRoar", "Roar?", RoarCombo);
    lblOColor = makeLabel(this, "lblOColor", "Outside Color: ", Ocolor);
    lblIColor = makeLabel(this, "lblIColor", "Inside Color: ", Icolor);
    lblTunnelExit = makeLabel(this, "lblTunnelExit", "Tunnel Exit(s)", Tunnel_Exit1);
    for (int i = 0; i < 6; ++i) {
        Line.at(static_cast<std::size_t>(i)) = makeLine(this, i + 1);
    }

    // Label, main control, and a second small label and control; a group per row, the lines between them.
    // The window takes the size of what it shows, so hiding a group leaves no hole.
    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setHorizontalSpacing(8);
    // Column 1 holds the main lists and takes any spare width. Columns 0, 2 and 3 keep their
    // natural size.
    grid->setColumnStretch(1, 1);
    int row = 0;
    const auto addLine = [&](int number) {
        // Each line spans all four columns of a row of its own and advances the row counter, so
        // each group that follows starts on the next row.
        grid->addWidget(Line.at(static_cast<std::size_t>(number - 1)), row++, 0, 1, 4);
    };
    grid->addWidget(lblEnemies, row, 0);
    grid->addWidget(Monster_Combo, row, 1, 1, 2);
    grid->addWidget(Monster_Quantity_Combo, row++, 3);
    addLine(1);
    grid->addWidget(lblItem, row, 0);
    grid->addWidget(ItemList, row, 1);
    grid->addWidget(lblItemDropAt, row, 2, Qt::AlignRight);
    grid->addWidget(ItemDropAtCombo, row++, 3);
    addLine(2);
    grid->addWidget(lblSpecial, row, 0);
    grid->addWidget(SpecCombo, row++, 1, 1, 3);
    addLine(3);
    grid->addWidget(lblRoar, row, 0);
    grid->addWidget(RoarCombo, row++, 1, 1, 3);
    addLine(4);
    auto* colours = new QHBoxLayout;
    colours->addWidget(lblOColor);
    colours->addWidget(Ocolor);
    colours->addSpacing(24);
    colours->addWidget(lblIColor);
    colours->addWidget(Icolor);
    colours->addStretch(1);
    grid->addLayout(colours, row++, 0, 1, 4);
    addLine(5);
    auto* flags = new QHBoxLayout;
    flags->addWidget(DarkRoom);
    flags->addSpacing(24);
    flags->addWidget(PushBlock);
    flags->addStretch(1);
    grid->addLayout(flags, row++, 0, 1, 4);
    addLine(6);
    auto* exits = new QHBoxLayout;
    exits->addWidget(lblTunnelExit);
    exits->addWidget(Tunnel_Exit1);
    exits->addWidget(Tunnel_Exit2);
    exits->addStretch(1);
    grid->addLayout(exits, row++, 0, 1, 4);

    QWidget* const order[] = {Monster_Combo, Monster_Quantity_Combo,
                              ItemList,      ItemDropAtCombo,
                              SpecCombo,     RoarCombo,
                              Ocolor,        Icolor,
                              DarkRoom,      PushBlock,
                              Tunnel_Exit1,  Tunnel_Exit2};
    // Chains the controls in pairs, so Tab moves through them row by row and left to right,
    // whatever order they were created in.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

// Once, in this order; an entry's index is the value the room stores, so no entry is chosen until a room is
// shown.
void RoomProperties::buildLists() {
    fillList(ItemList, itemListEntries(), 11);
    fillList(RoarCombo, roarComboEntries(), 12);
    fillList(Monster_Combo, monsterComboEntries(), 16);
    fillList(SpecCombo, specComboEntries(), 22);
    fillList(Monster_Quantity_Combo, {"3", "5", "6", "8"}, 1);
    fillList(ItemDropAtCombo, {"Position 1", "Position 2", "Position 3", "Position 4"}, 9);
    for (QComboBox* list :
         {ItemList, RoarCombo, Monster_Combo, SpecCombo, Monster_Quantity_Combo, ItemDropAtCombo}) {
        // Clears the first entry that adding items selected. A list then shows no choice until
        // showOpenRoom sets the room's value.
        list->setCurrentIndex(-1);
    }
}

void RoomProperties::showControlsFor(std::uint8_t layoutNumber) {
    const bool tunnel = layoutNumber == kTunnelLayout;
    const bool special = tunnel || layoutNumber == kItemStashLayout;
    // Laid out again only when the controls shown change: a new layout costs the window a repaint.
    const int kind = tunnel ? 2 : special ? 1 : 0;
    if (kind == shownKind_) {
        return;
    }
    shownKind_ = kind;
    for (QWidget* normalOnly :
         std::initializer_list<QWidget*>{lblOColor, lblIColor, Ocolor, Icolor, RoarCombo, DarkRoom,
                                         Monster_Combo, Monster_Quantity_Combo, PushBlock}) {
        // The tunnel and the item stash (special) show none of these. A normal layout shows all of
        // them.
        normalOnly->setVisible(!special);
    }
    lblTunnelExit->setVisible(special);
    Tunnel_Exit1->setVisible(special);
    // The item stash has a single exit, so the second box shows only for the tunnel.
    Tunnel_Exit2->setVisible(tunnel);
    // A line shows only between two groups that show.
    Line[4]->setVisible(!special);
    // Line6 would sit after the last group, so it is never shown.
    Line[5]->setVisible(false);
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // The layout is activated before the size hint is read, so the hint takes the new
        // visibility into account. The MDI frame is then fixed to it, because the frame does not
        // follow the fixed-size layout of its child.
        layout()->activate();
        frame->setFixedSize(frame->sizeHint());
    }
}

void RoomProperties::closeEvent(QCloseEvent* event) {
    event->accept();
    // Accepts the close first, then tells listeners the user closed the window.
    emit closing();
}

}  // namespace varnel
