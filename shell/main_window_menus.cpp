#include "shell/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace varnel {

namespace {

// A menu and the action that opens it carry the same name, so either can be found by it.
template <typename Parent>
QMenu* addMenu(Parent* parent, const char* caption, const char* name) {
    QMenu* menu = parent->addMenu(QString::fromUtf8(caption));
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

QAction* addItem(QMenu* menu, const char* caption, const QString& name) {
    QAction* item = menu->addAction(QString::fromUtf8(caption));
    item->setObjectName(name);
    return item;
}

}  // namespace

void MainWindow::buildMenus() {
    File_Menu = addMenu(menuBar(), "File", "File_Menu");
    open_menu = addItem(File_Menu, "Open Rom", "open_menu");
    Save_Menu = addItem(File_Menu, "Save", "Save_Menu");
    Save_Cur_Menu = addItem(File_Menu, "Save (Current Room only)", "Save_Cur_Menu");
    Save_Cur_Menu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    dash_0 = File_Menu->addSeparator();
    dash_0->setObjectName("dash_0");
    Exit_Menu = addItem(File_Menu, "Exit", "Exit_Menu");
    connect(open_menu, &QAction::triggered, this, &MainWindow::open_menu_Click);
    connect(Save_Menu, &QAction::triggered, this, &MainWindow::Save_Menu_Click);
    connect(Save_Cur_Menu, &QAction::triggered, this, &MainWindow::Save_Cur_Menu_Click);
    connect(Exit_Menu, &QAction::triggered, this, &MainWindow::Exit_Menu_Click);

    Editor_Menu = addMenu(menuBar(), "Editor", "Editor_Menu");
    set_selecter = addMenu(Editor_Menu, "Select Set", "set_selecter");
    roomSets_ = new QActionGroup(this);
    roomSets_->setExclusive(true);
    roomSetItems_ = {addItem(set_selecter, "1st Quest Dungeons 1-6", "D1_1"),
                     addItem(set_selecter, "1st Quest Dungeons 7-9", "D1_2"),
                     addItem(set_selecter, "2nd Quest Dungeons 1-6", "D2_1"),
                     addItem(set_selecter, "2nd Quest Dungeons 7-9", "D2_2")};
    for (QAction* item : roomSetItems_) {
        item->setCheckable(true);
        roomSets_->addAction(item);
    }
    connect(roomSetItems_[0], &QAction::triggered, this, &MainWindow::D1_1_Click);
    connect(roomSetItems_[1], &QAction::triggered, this, &MainWindow::D1_2_Click);
    connect(roomSetItems_[2], &QAction::triggered, this, &MainWindow::D2_1_Click);
    connect(roomSetItems_[3], &QAction::triggered, this, &MainWindow::D2_2_Click);

    Tools_Menu = addMenu(menuBar(), "Tools", "Tools_Menu");
    Column_Editor_Menu = addItem(Tools_Menu, "Column Editor", "Column_Editor_Menu");
    connect(Column_Editor_Menu, &QAction::triggered, this, &MainWindow::Column_Editor_Menu_Click);
    DPM = addMenu(Tools_Menu, "Dungeon Properties", "DPM");
    for (int level = 1; level <= 9; ++level) {
        const QByteArray caption = "Level " + QByteArray::number(level);
        QAction* item = addItem(DPM, caption.constData(), QString("LP(%1)").arg(level));
        LP.at(static_cast<std::size_t>(level - 1)) = item;
        connect(item, &QAction::triggered, this, [this, level] { LP_Click(level); });
    }

    Help_Menu = addMenu(menuBar(), "Help", "Help_Menu");
    About_Menu = addItem(Help_Menu, "About", "About_Menu");
    connect(About_Menu, &QAction::triggered, this, &MainWindow::About_Menu_Click);
}

}  // namespace varnel
