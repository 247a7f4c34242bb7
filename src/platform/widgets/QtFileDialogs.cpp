/*
 * Shows one Qt file dialog per request and turns what the user picked into an answer. The request
 * is first mapped onto the dialog's options, exec then runs the dialog, and path and filter are
 * read back after it was accepted; any other end gives none.
 */
#include "platform/widgets/QtFileDialogs.h"

#include "platform/widgets/NameOnlyIconProvider.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>

namespace zonarium {

std::optional<FileDialogAnswer> QtFileDialogs::show(QWidget* parent,
                                                    const FileDialogRequest& request)
{
    // Declared before the dialog so that it is destroyed after it: the dialog uses the provider
    // without owning it.
    NameOnlyIconProvider icons;
    QFileDialog dialog(parent, request.title, request.initialFolder);
    const bool save = request.mode == FileDialogMode::Save;
    const bool folder = request.mode == FileDialogMode::Folder;
    // Qt's own dialog always: a desktop's dialog running inside this program may read files to
    // tell their types, dropping the history's locks (see NameOnlyIconProvider); it may also
    // ignore hidden folders and has no room for a message.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (folder) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
    } else {
        dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
        dialog.setNameFilters(request.filters);
        // An index outside the list leaves the dialog's own first choice of filter.
        if (request.filterIndex >= 0 && request.filterIndex < request.filters.size()) {
            dialog.selectNameFilter(request.filters.at(request.filterIndex));
        }
        dialog.setDefaultSuffix(request.defaultSuffix);
        if (!request.initialName.isEmpty()) {
            dialog.selectFile(request.initialName);
        }
    }
    if (request.showHidden) {
        // setFilter replaces the whole set, so Hidden is added to what is there.
        dialog.setFilter(dialog.filter() | QDir::Hidden);
    }
    // The message takes a new row below the dialog's own widgets, across all columns. Were the
    // layout no grid, the dialog would open without it.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
        grid != nullptr && !request.message.isEmpty()) {
        auto* message = new QLabel(request.message, &dialog);
        message->setObjectName(QStringLiteral("message"));
        message->setWordWrap(true);
        message->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(message, grid->rowCount(), 0, 1, grid->columnCount());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    FileDialogAnswer answer;
    answer.path = dialog.selectedFiles().constFirst();
    if (!folder) {
        // indexOf gives -1 for a filter that is not in the request's list, which becomes 0.
        answer.filterIndex =
            std::max(0, static_cast<int>(request.filters.indexOf(dialog.selectedNameFilter())));
    }
    return answer;
}

} // namespace zonarium
