#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace varnel {

// Everything the "Load File" dialog is set up with when it opens.
struct FileRequest {
    QString title;
    QStringList nameFilters;  // the first one is preselected
    QString startFolder;
    QString fileName;  // the name the dialog still holds from its last use, or empty
};

// The main window's open-file dialog. Like a file dialog that stays alive between uses, it holds the last
// chosen file name: cancelling leaves that name in place, and the caller takes it again. Tests replace the
// dialog itself with a function that answers without a window.
class OpenFileDialog {
public:
    // Shows the dialog; returns the chosen file name, or an empty text when the user cancelled.
    using Asker = std::function<QString(QWidget* parent, const FileRequest& request)>;

    OpenFileDialog();

    // Shows the dialog and returns the name it holds afterwards: the new choice, or after a cancel the
    // earlier one (empty when there was none).
    QString ask(QWidget* parent);

    FileRequest request() const;
    const QString& fileName() const { return fileName_; }
    void setFileName(const QString& name) { fileName_ = name; }
    void setAsker(Asker asker) { asker_ = std::move(asker); }

    // The Qt file dialog the user sees.
    static QString askWithFileDialog(QWidget* parent, const FileRequest& request);

private:
    Asker asker_;
    QString fileName_;
};

inline constexpr const char* kLoadFileTitle = "Load File";
// Shown without their patterns, so the list reads "Varnel Rom" and "All Files". "*" rather than "*.*": on
// Linux "*.*" would hide every file whose name has no dot.
inline const QStringList kImageFilters = {"Varnel Rom (*.nes)", "All Files (*)"};

}  // namespace varnel
