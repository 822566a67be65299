#pragma once

#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>

class QUrl;
class QWidget;

namespace varnel {

// Everything the "Load File" dialog is set up with when it opens.
struct FileRequest {
    QString title;
    QStringList nameFilters;  // the first one is preselected
    QString startFolder;
    std::filesystem::path fileName;  // the file the dialog still holds from its last use, or empty
};

// The main window's open-file dialog. Like a file dialog that stays alive between uses, it comes up on the
// last chosen file; cancelling chooses nothing. Files are named as the file system names them, so a name that
// is not valid text still reaches the right file. Tests replace the dialog itself with a function that
// answers without a window.
class OpenFileDialog {
public:
    // Shows the dialog; returns the chosen file, or an empty path when the user cancelled.
    using Asker = std::function<std::filesystem::path(QWidget* parent, const FileRequest& request)>;

    OpenFileDialog();

    // Shows the dialog and returns the file chosen, or an empty path when the user cancelled.
    std::filesystem::path ask(QWidget* parent);

    FileRequest request() const;
    const std::filesystem::path& fileName() const { return fileName_; }
    void setFileName(const std::filesystem::path& name) { fileName_ = name; }
    void setAsker(Asker asker) { asker_ = std::move(asker); }
    // Where the dialog starts when it holds no file: the folder the program was started from, unless set.
    void setStartFolder(const QString& folder) { startFolder_ = folder; }

    // The Qt file dialog the user sees.
    static std::filesystem::path askWithFileDialog(QWidget* parent, const FileRequest& request);

private:
    Asker asker_;
    std::filesystem::path fileName_;
    QString startFolder_;
};

// The file a local URL names, byte for byte: percent-encoded bytes that are not UTF-8 (a native dialog's
// answer for such a name, or a file manager's drag) survive, where QUrl::toLocalFile() would turn them into
// replacement characters.
std::filesystem::path pathOfLocalUrl(const QUrl& url);

inline constexpr const char* kLoadFileTitle = "Load File";
// Shown without their patterns, so the list reads "Varnel Rom" and "All Files". "*" rather than "*.*": on
// Linux "*.*" would hide every file whose name has no dot.
inline const QStringList kImageFilters = {"Varnel Rom (*.nes)", "All Files (*)"};

}  // namespace varnel
