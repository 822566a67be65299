#include "levels/level_dialog.h"

#include "document/image_document.h"
#include "romdata/codecs.h"
#include "widgets/edit_keys.h"
#include "widgets/room_cell.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QTabBar>
#include <QVBoxLayout>

#include <span>

namespace varnel {

namespace {

constexpr int kCellSize = 17;
constexpr int kCellPitch = 24;

QLabel* makeLabel(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A box for one byte as two hexadecimal digits. Nothing typed is refused: what is not a byte is saved as FF.
QLineEdit* makeByteBox(QWidget* parent, const QString& name, const QString& accessibleName) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAccessibleName(accessibleName);
    box->setMaxLength(2);
    box->setAlignment(Qt::AlignCenter);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 18);
    return box;
}

QFrame* makeLine(QWidget* parent, const char* name) {
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameStyle(QFrame::HLine | QFrame::Plain);
    return line;
}

// Boxes side by side, packed to the left.
QHBoxLayout* boxRow(std::span<QLineEdit* const> boxes) {
    auto* row = new QHBoxLayout;
    for (QLineEdit* box : boxes) {
        row->addWidget(box);
    }
    row->addStretch(1);
    return row;
}

}  // namespace

LevelDialog::LevelDialog(ImageDocument& document, const Messages& messages, QWidget* parent)
    : QDialog(parent), document_(document), messages_(messages) {
    setObjectName("LP_Form");
    setWindowTitle(QString::fromUtf8(kLevelPropertiesCaption));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // One dialog serves every opening, hidden in between: showOpenLevel() sets everything an opening shows,
    // so the tab, the panels and the edits of the last one are gone as in a fresh dialog, and the user is
    // spared a new window for each level (on X11 that took a new native window and backing store, ~10 ms).

    buildGeneralPanel();
    buildMapPanel();
    buildWindow();
    connectBoxes();
    connect(&document_, &ImageDocument::levelChanged, this, &LevelDialog::drawLevel);

    // The dialog is modal, so the main window's Edit menu cannot be reached while it is open: it has Undo and
    // Redo of its own, on the same keys, for the level's history.
    QAction* undo = document_.levelHistory().createUndoAction(this, "Undo");
    undo->setObjectName("Undo_Level");
    undo->setShortcuts(QKeySequence::Undo);
    QAction* redo = document_.levelHistory().createRedoAction(this, "Redo");
    redo->setObjectName("Redo_Level");
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    addActions({undo, redo});
}

void LevelDialog::buildGeneralPanel() {
    TabGeneral = new QWidget;
    TabGeneral->setObjectName("TabGeneral");

    levelNumberLabel_ = makeLabel(TabGeneral, "Label1", "Level No. (in hex)");
    LevelNo_TextBox = makeByteBox(TabGeneral, "LevelNo_TextBox", levelNumberLabel_->text());
    entranceLabel_ = makeLabel(TabGeneral, "Label2", "Dungeon Entrance:");
    Entrance_TextBox = makeByteBox(TabGeneral, "Entrance_TextBox", entranceLabel_->text());
    compassLabel_ = makeLabel(TabGeneral, "Label5", "Compass Room:");
    Compass_TextBox = makeByteBox(TabGeneral, "Compass_TextBox", compassLabel_->text());
    bossLabel_ = makeLabel(TabGeneral, "Label6", "Boss Room:");
    Boss_TextBox = makeByteBox(TabGeneral, "Boss_TextBox", bossLabel_->text());
    Line1 = makeLine(TabGeneral, "Line1");
    stairsLabel_ = makeLabel(TabGeneral, "Label3", "Tunnel(s)/Item Stash(es) used by this level:");
    for (std::size_t i = 0; i < StairList.size(); ++i) {
        StairList.at(i) =
            makeByteBox(TabGeneral, QString("StairList(%1)").arg(i), QString("Stair %1").arg(i + 1));
    }
    Line2 = makeLine(TabGeneral, "Line2");
    itemTilesLabel_ = makeLabel(TabGeneral, "Label4", "The 4 Item Placing Tiles: (left = group 0)");
    for (std::size_t i = 0; i < ItemTile.size(); ++i) {
        ItemTile.at(i) =
            makeByteBox(TabGeneral, QString("ItemTile(%1)").arg(i), QString("Item tile %1").arg(i + 1));
    }
    levelNumberLabel_->setBuddy(LevelNo_TextBox);
    entranceLabel_->setBuddy(Entrance_TextBox);
    stairsLabel_->setBuddy(StairList.front());
    itemTilesLabel_->setBuddy(ItemTile.front());
    compassLabel_->setBuddy(Compass_TextBox);
    bossLabel_->setBuddy(Boss_TextBox);

    // The four single rooms of the level in two columns, then the stair list and the item tiles.
    auto* rooms = new QGridLayout;
    rooms->setHorizontalSpacing(12);
    rooms->addWidget(levelNumberLabel_, 0, 0);
    rooms->addWidget(LevelNo_TextBox, 0, 1);
    rooms->addWidget(entranceLabel_, 1, 0);
    rooms->addWidget(Entrance_TextBox, 1, 1);
    rooms->addItem(new QSpacerItem(24, 0), 0, 2);
    rooms->addWidget(compassLabel_, 0, 3);
    rooms->addWidget(Compass_TextBox, 0, 4);
    rooms->addWidget(bossLabel_, 1, 3);
    rooms->addWidget(Boss_TextBox, 1, 4);
    rooms->setColumnStretch(5, 1);

    auto* layout = new QVBoxLayout(TabGeneral);
    layout->addLayout(rooms);
    layout->addWidget(Line1);
    layout->addWidget(stairsLabel_);
    layout->addLayout(boxRow(std::span(StairList).first(5)));
    layout->addLayout(boxRow(std::span(StairList).last(5)));
    layout->addWidget(Line2);
    layout->addWidget(itemTilesLabel_);
    layout->addLayout(boxRow(ItemTile));
    layout->addStretch(1);

    setTabOrder(LevelNo_TextBox, Entrance_TextBox);
    setTabOrder(Entrance_TextBox, Compass_TextBox);
    setTabOrder(Compass_TextBox, Boss_TextBox);
    QWidget* previous = Boss_TextBox;
    for (QLineEdit* box : StairList) {
        setTabOrder(previous, box);
        previous = box;
    }
    for (QLineEdit* box : ItemTile) {
        setTabOrder(previous, box);
        previous = box;
    }
}

void LevelDialog::buildMapPanel() {
    TabMap = new QWidget;
    TabMap->setObjectName("TabMap");
    mapLabel_ = makeLabel(TabMap, "Label7", "Dungeon Map Display, Click to draw...");

    // The cells sit at the map's own pitch, row 0 (bit 7 of each map byte) at the top.
    auto* grid = new QWidget(TabMap);
    grid->setObjectName("mapGrid");
    grid->setFixedSize(kCellPitch * (kMapColumns - 1) + kCellSize, kCellPitch * (kMapRows - 1) + kCellSize);
    for (int index = 0; index < kMapColumns * kMapRows; ++index) {
        auto* cell = new RoomCell(grid);
        cell->setObjectName(QString("Rm(%1)").arg(index));
        cell->setAccessibleName("Map " + QString::fromStdString(byteToHex(static_cast<std::uint8_t>(index))));
        cell->setAccessibleDescription(kOffTheMap);
        cell->setGeometry(kCellPitch * (index % kMapColumns), kCellPitch * (index / kMapColumns), kCellSize,
                          kCellSize);
        // Every press is a click here, the second of a double-click too: drawing quickly must not drop one.
        connect(cell, &RoomCell::clicked, this, [this, index] { toggleMapCell(index); });
        connect(cell, &RoomCell::doubleClicked, this, [this, index] { toggleMapCell(index); });
        mapCells_.at(static_cast<std::size_t>(index)) = cell;
    }

    startingPositionLabel_ = makeLabel(TabMap, "Label8", "Starting Position");
    Shifter_Slider = new QSlider(Qt::Horizontal, TabMap);
    Shifter_Slider->setObjectName("Shifter_Slider");
    Shifter_Slider->setAccessibleName(startingPositionLabel_->text());
    startingPositionLabel_->setBuddy(Shifter_Slider);

    auto* layout = new QVBoxLayout(TabMap);
    layout->addWidget(mapLabel_);
    layout->addWidget(grid, 0, Qt::AlignHCenter);
    layout->addWidget(startingPositionLabel_);
    layout->addWidget(Shifter_Slider);
    layout->addStretch(1);
    startingPositionLabel_->hide();
    Shifter_Slider->hide();
}

void LevelDialog::buildWindow() {
    TabStrip1 = new QTabBar(this);
    TabStrip1->setObjectName("TabStrip1");
    TabStrip1->setAccessibleName("Level property pages");
    TabStrip1->setDrawBase(false);
    TabStrip1->setExpanding(false);
    for (const char* caption : {"General", "Dungeon Map Display", "Upper Left Corner Map Display"}) {
        TabStrip1->addTab(QString::fromUtf8(caption));
    }
    connect(TabStrip1, &QTabBar::currentChanged, this, &LevelDialog::changeTab);

    // Both panels share the area under the tabs; it keeps the size of the larger one, so the window stays
    // still when the third tab leaves it empty.
    panelArea_ = new QFrame(this);
    panelArea_->setObjectName("panelArea");
    panelArea_->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    TabGeneral->setParent(panelArea_);
    TabMap->setParent(panelArea_);
    auto* panels = new QGridLayout(panelArea_);
    panels->addWidget(TabGeneral, 0, 0);
    panels->addWidget(TabMap, 0, 0);
    panelArea_->setMinimumSize(panels->sizeHint().expandedTo(panelArea_->minimumSizeHint()));

    okButton = new QPushButton("Save", this);
    okButton->setObjectName("okButton");
    okButton->setDefault(true);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setObjectName("CancelButton");
    connect(okButton, &QPushButton::clicked, this, &LevelDialog::save);
    connect(CancelButton, &QPushButton::clicked, this, &LevelDialog::cancel);

    // The usual keys for the next and previous page.
    const auto step = [this](int by) {
        TabStrip1->setCurrentIndex((TabStrip1->currentIndex() + by + TabStrip1->count()) %
                                   TabStrip1->count());
    };
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this), &QShortcut::activated, this,
            [step] { step(1); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this), &QShortcut::activated,
            this, [step] { step(-1); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(CancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(TabStrip1);
    layout->addWidget(panelArea_, 1);
    layout->addSpacing(10);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    TabGeneral->show();
    TabMap->hide();
}

}  // namespace varnel
