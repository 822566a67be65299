/*
 * Builds a fixed-width modal dialog: the icon beside a column of title, version and description, a
 * thanks line, two horizontal rules, then the disclaimer beside the OK and System Info buttons.
 * The caption, title, version and description come from a two-entry table that showTextsFor picks
 * from, entry 0 at construction; an index outside the table leaves the texts as they were. OK
 * accepts the dialog, and System Info shows a message when the system information tool fails to
 * start.
 */
#include "shell/about_box.h"

#include "shell/app_icon.h"
#include "shell/system_info.h"
#include "widgets/messages.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace varnel {

namespace {

struct AboutTexts {
    const char* caption;
    const char* version;
    const char* title;
    const char* description;
};

// Entries are indexed by AboutFor: 0 for the editor, 1 for the column editor.
constexpr std::array<AboutTexts, 2> kAboutTexts = {{
    {"About Varnel Dungeon Editor", "Version 0.2", "Varnel dungeon Editor V0.2",
     "This is a editor to edit dungeons in The Legend of Varnel! A good warning: do not use other *Dungeon* "
     "editors (eg/Mazewright) to edit your rom before hand."},
    {"About Varnel Dungeon Column Editor...", "Version 1.0", "Varnel Dungeon Column Editor V1.0",
     "This is a program to edit the 42 dungeon rooms 'macros' (with fixed columns unfortunately, cause i "
     "don't "
     "know where the data for that is!)"},
}};

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text = {}) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    // Plain text, so the table's texts are shown as written and never read as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QFrame* makeLine(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    return line;
}

}  // namespace

AboutBox::AboutBox(const Messages& messages, SystemInfo& systemInfo, QWidget* parent)
    : QDialog(parent), messages_(messages), systemInfo_(systemInfo) {
    setObjectName("frmAbout");
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    picIcon = new QLabel(this);
    picIcon->setObjectName("picIcon");
    // Drawn at the widget's device pixel ratio, so on a 2x screen the 48-pixel icon has 96 device
    // pixels a side.
    picIcon->setPixmap(applicationPixmap(48, devicePixelRatioF()));
    picIcon->setFixedSize(48, 48);
    picIcon->setAccessibleName("Varnel Dungeon Editor icon");
    lblTitle = makeLabel(this, "lblTitle");
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    // Scaled from the system font: a 9-point font becomes 12.6 points.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    lblTitle->setFont(titleFont);
    lblVersion = makeLabel(this, "lblVersion");
    lblDescription = makeLabel(this, "lblDescription");
    lblSpecialThanks =
        makeLabel(this, "lblSpecialThanks",
                  "Special Thanks to : everyone who charted the dungeons of The Legend of Varnel "
                  "and shared their notes on how the game stores them.");
    lblDisclaimer = makeLabel(this, "lblDisclaimer", "Made by the Varnel Dungeon Editor team.");
    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    // Default, so Enter in the dialog presses OK.
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton("&System Info...", this);
    cmdSysInfo->setObjectName("cmdSysInfo");
    connect(cmdOK, &QPushButton::clicked, this, &AboutBox::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &AboutBox::startSystemInfo);

    auto* texts = new QVBoxLayout;
    texts->addWidget(lblTitle);
    texts->addWidget(lblVersion);
    texts->addWidget(lblDescription);
    auto* top = new QHBoxLayout;
    top->addWidget(picIcon, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    // The disclaimer's stretch pushes the button column to the right edge.
    buttons->addWidget(lblDisclaimer, 1);
    auto* buttonColumn = new QVBoxLayout;
    buttonColumn->addWidget(cmdOK);
    buttonColumn->addWidget(cmdSysInfo);
    buttons->addLayout(buttonColumn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lblSpecialThanks);
    layout->addWidget(makeLine(this));
    layout->addWidget(makeLine(this));
    layout->addLayout(buttons);
    // Width fixed at 440; the word-wrapped labels set the height.
    setFixedWidth(440);
    showTextsFor(0);
}

void AboutBox::showTextsFor(std::int16_t about) {
    // Checked before at(), so a bad value never throws and the texts stay as they were.
    if (about < 0 || about >= static_cast<std::int16_t>(kAboutTexts.size())) {
        return;
    }
    const AboutTexts& texts = kAboutTexts.at(static_cast<std::size_t>(about));
    setWindowTitle(QString::fromUtf8(texts.caption));
    lblVersion->setText(QString::fromUtf8(texts.version));
    lblTitle->setText(QString::fromUtf8(texts.title));
    lblDescription->setText(QString::fromUtf8(texts.description));
}

void AboutBox::startSystemInfo() {
    // start returning false is taken as the tool being unavailable.
    if (!systemInfo_.start()) {
        messages_.show(this, QString::fromUtf8(kSysInfoUnavailable));
    }
}

}  // namespace varnel
