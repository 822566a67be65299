// The commands that reach beyond the open image: the images opened before and those dropped on the frame,
// patches to and from other images, and the emulator that plays the image.

#include "document/path_text.h"
#include "exchange/patch_exchange.h"
#include "playtest/emulator_dialog.h"
#include "shell/application.h"
#include "shell/command_table.h"
#include "shell/main_window.h"
#include "widgets/typed_input.h"

#include <QAction>
#include <QMenu>

#include <system_error>

namespace varnel {

// Rebuilds the submenu from scratch on each call, so entries never pile up. Items are numbered
// from 1 in the order the settings hold them, and that number is both the item's accelerator and
// part of its object name.
void Application::fillRecentMenu() {
    QMenu* menu = commands_->menuNamed("Open_Recent_Menu");
    menu->clear();
    int number = 0;
    for (const std::filesystem::path& image : settings_.recentImages()) {
        ++number;
        QString shown = pathText(image);
        // A literal ampersand in the path is doubled so that Qt shows it instead of reading it as
        // an accelerator mark. A first path holding A&B is captioned "&1 A&&B".
        QAction* item = menu->addAction(QString("&%1 %2").arg(number).arg(shown.replace('&', "&&")));
        item->setObjectName(QString("Recent_Image(%1)").arg(number));
        // The main window is the connection's context, so the slot goes when it does. The path is
        // captured by value, so the lambda keeps its own copy after the loop moves on.
        QObject::connect(item, &QAction::triggered, main_.get(), [this, image] { openRecentImage(image); });
    }
    if (number > 0) {
        menu->addSeparator()->setObjectName("dash_recent");
        QAction* clear = menu->addAction("&Clear List");
        clear->setObjectName("Clear_Recent_Menu");
        QObject::connect(clear, &QAction::triggered, main_.get(), [this] {
            settings_.clearRecentImages();
            fillRecentMenu();
        });
    }
    // With no images the submenu itself is disabled rather than opened empty.
    menu->menuAction()->setEnabled(number > 0);
}

void Application::rememberOpenedImage() {
    settings_.imageOpened(document_.path());
    mainWindow().openDialog().setFileName(document_.path());
    fillRecentMenu();
}

void Application::openRecentImage(const std::filesystem::path& image) {
    std::error_code error;
    // Only a file known to be absent is forgotten. When the existence check itself fails, error is
    // set and the open goes ahead, leaving openImage to report what went wrong.
    if (!std::filesystem::exists(image, error) && !error) {
        settings_.forgetImage(image);
        fillRecentMenu();
        messages_.show(&mainWindow(), pathText(image) +
                                          " is missing: it was moved, renamed or deleted since it was last "
                                          "opened. It is no longer listed under File > Open Recent.");
        return;
    }
    openImage(image);
}

// Typed input goes first because it can modify the room. Then the room is saved, then the layout,
// and the result is whether the document still holds anything unsaved.
bool Application::saveUnsavedEdits() {
    if (!sendTypedInput()) {
        return false;
    }
    if (document_.roomModified()) {
        if (!messages_.attempt(&mainWindow(), [&] { document_.saveRoom(); })) {
            return false;
        }
    }
    if (document_.layoutModified()) {
        bool saved = false;
        if (!messages_.attempt(&mainWindow(), [&] { saved = document_.saveLayout(); })) {
            return false;
        }
        if (!saved) {
            messages_.show(
                &mainWindow(),
                "The layout shown in the column editor is not the one chosen to be saved, so its edits "
                "could not be saved. Choose it with Go, then save it.");
            return false;
        }
    }
    return !document_.hasUnsavedEdits();
}

bool Application::sendTypedInput() {
    for (QWidget* window : windows().built()) {
        if (auto* typed = dynamic_cast<TypedInput*>(window); typed != nullptr && !typed->sendTypedInput()) {
            return false;
        }
    }
    return true;
}

void Application::playTest() {
    if (!document_.isOpen()) {
        messages_.show(&mainWindow(), QString::fromUtf8(kNoImageOpen));
        return;
    }
    window<EmulatorDialog>().playTest(document_.path(), document_.hasUnsavedEdits());
}

}  // namespace varnel
