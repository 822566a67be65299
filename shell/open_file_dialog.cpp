/*
 * Asks the user for an existing file to open, through an asker function that defaults to a Qt file
 * dialog. ask() builds each request from the start folder and the last chosen name, and keeps any
 * non-empty answer so that the next request preselects it.
 */
#include "shell/open_file_dialog.h"

#include "document/path_text.h"
#include "shell/image_path_window.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QUrl>

namespace varnel {

OpenFileDialog::OpenFileDialog() : asker_(&OpenFileDialog::askWithFileDialog) {}

FileRequest OpenFileDialog::request() const {
    return {QString::fromUtf8(kLoadFileTitle), kImageFilters,
            startFolder_.isEmpty() ? QCoreApplication::applicationDirPath() : startFolder_, fileName_};
}

std::filesystem::path OpenFileDialog::ask(QWidget* parent) {
    std::filesystem::path chosen = asker_ ? asker_(parent, request()) : std::filesystem::path();
    // A cancel keeps the old name, so the next dialog still opens on the earlier choice.
    if (!chosen.empty()) {
        fileName_ = chosen;
    }
    return chosen;
}

std::filesystem::path pathOfLocalUrl(const QUrl& url) {
    // The fully encoded path is ASCII only, so toLatin1 loses nothing; the decoded bytes reach the
    // path unchanged.
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return std::filesystem::path(bytes.toStdString());
}

std::filesystem::path OpenFileDialog::askWithFileDialog(QWidget* parent, const FileRequest& request) {
    QFileDialog dialog(parent, request.title, request.startFolder);
    dialog.setObjectName("LoadFileDialog");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(request.nameFilters);
    if (!request.nameFilters.isEmpty()) {
        dialog.selectNameFilter(request.nameFilters.front());
    }
    if (!request.fileName.empty()) {
        dialog.selectFile(pathText(request.fileName));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedUrls().isEmpty()) {
        return {};
    }
    const QUrl chosen = dialog.selectedUrls().front();
    // Only local files have bytes to recover; any other URL falls back to the dialog's file name
    // as text.
    return chosen.isLocalFile() ? pathOfLocalUrl(chosen) : toPath(dialog.selectedFiles().front());
}

}  // namespace varnel
