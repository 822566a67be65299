#include "shell/open_file_dialog.h"

#include <QCoreApplication>
#include <QFileDialog>

namespace varnel {

OpenFileDialog::OpenFileDialog() : asker_(&OpenFileDialog::askWithFileDialog) {}

FileRequest OpenFileDialog::request() const {
    return {QString::fromUtf8(kLoadFileTitle), kImageFilters, QCoreApplication::applicationDirPath(),
            fileName_};
}

QString OpenFileDialog::ask(QWidget* parent) {
    const QString chosen = asker_ ? asker_(parent, request()) : QString();
    if (!chosen.isEmpty()) {
        fileName_ = chosen;
    }
    return fileName_;
}

QString OpenFileDialog::askWithFileDialog(QWidget* parent, const FileRequest& request) {
    QFileDialog dialog(parent, request.title, request.startFolder);
    dialog.setObjectName("LoadFileDialog");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(request.nameFilters);
    if (!request.nameFilters.isEmpty()) {
        dialog.selectNameFilter(request.nameFilters.front());
    }
    if (!request.fileName.isEmpty()) {
        dialog.selectFile(request.fileName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().front();
}

}  // namespace varnel
