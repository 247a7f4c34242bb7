// Importing the zones of the game clients' own zone files: SubSpace's Favorite.lst and
// Continuum's Zone.dat.
#include "app/MainWindow.h"

#include "game/PathHelpers.h"
#include "game/ZoneFiles.h"

#include <QApplication>
#include <QFile>

using namespace Qt::StringLiterals;

namespace zonarium {

void MainWindow::importFavorites()
{
    importZoneFile(ZoneFileKind::FavoriteLst);
}

void MainWindow::importZoneDat()
{
    importZoneFile(ZoneFileKind::ZoneDat);
}

void MainWindow::importZoneFile(ZoneFileKind kind)
{
    const bool zoneDat = kind == ZoneFileKind::ZoneDat;
    FileDialogRequest request;
    if (zoneDat) {
        request.title = u"Import Continuum Zone.dat"_s;
        request.filters = QStringList{u"DAT Files (*.dat)"_s, u"All Files (*.*)"_s};
        request.initialFolder =
            existingGameFolder(m_options.continuumPath, m_zoneDatDialog.folder);
        request.initialName = u"Zone.dat"_s;
    } else {
        request.title = u"Import SubSpace Favorite.lst"_s;
        request.filters = QStringList{u"LST Files (*.lst)"_s, u"All Files (*.*)"_s};
        request.initialFolder = subSpaceDialogFolder();
        request.initialName = u"Favorite.lst"_s;
    }
    const auto answer = showFileDialog(std::move(request), zoneDat ? m_zoneDatDialog : m_gameFolderDialog);
    if (!answer) {
        return;
    }
    if (zoneDat) {
        // Remembered before the open, so a file that then can't be read still moves it.
        m_options.continuumPath = existingFolderOf(answer->path, QString());
        m_zoneDatDialog.remember(m_options.continuumPath, *answer);
    }

    QFile file(answer->path);
    while (!file.open(QIODevice::ReadOnly)) {
        const MsgResult retry =
            m_platform.messageBoxes->show(this, {answer->path + u'\r' + file.errorString(),
                                                 MsgButtons::RetryCancel, MsgIcon::Information, 0});
        if (retry != MsgResult::Retry) {
            return;
        }
    }
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const ZoneFileContents contents = readZoneFile(file.readAll(), kind);
    file.close();
    // Rows change in place and new ones are added at the end, so the view keeps its
    // selection and scroll position.
    m_zones.beginBatch();
    const ImportOutcome outcome = importZones(m_zones, contents.zones);
    m_zones.endBatch();
    QApplication::restoreOverrideCursor();
    updateCaption();
    if (outcome.notAdded > 0) {
        reportZoneListFull(outcome.notAdded);
    }
    updateCommentPane();
}

} // namespace zonarium
