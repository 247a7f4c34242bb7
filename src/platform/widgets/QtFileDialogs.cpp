#include "platform/widgets/QtFileDialogs.h"

#include <QFileDialog>

#include <algorithm>

namespace zonarium {

std::optional<FileDialogAnswer> QtFileDialogs::show(QWidget* parent,
                                                    const FileDialogRequest& request)
{
    QFileDialog dialog(parent, request.title, request.initialFolder);
    const bool save = request.mode == FileDialogMode::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    dialog.setNameFilters(request.filters);
    if (request.filterIndex >= 0 && request.filterIndex < request.filters.size()) {
        dialog.selectNameFilter(request.filters.at(request.filterIndex));
    }
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.initialName.isEmpty()) {
        dialog.selectFile(request.initialName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    FileDialogAnswer answer;
    answer.path = dialog.selectedFiles().constFirst();
    answer.filterIndex =
        std::max(0, static_cast<int>(request.filters.indexOf(dialog.selectedNameFilter())));
    return answer;
}

} // namespace zonarium
