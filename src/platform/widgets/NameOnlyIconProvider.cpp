#include "platform/widgets/NameOnlyIconProvider.h"

#include <QFileInfo>
#include <QMimeDatabase>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

QMimeType typeByName(const QFileInfo& info)
{
    return QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
}

} // namespace

QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const
{
    // Folders and the like are told without reading anything.
    if (!info.isFile()) {
        return QFileIconProvider::icon(info);
    }
    const QMimeType type = typeByName(info);
    return QIcon::fromTheme(
        type.iconName(),
        QIcon::fromTheme(type.genericIconName(), icon(QAbstractFileIconProvider::File)));
}

QString NameOnlyIconProvider::type(const QFileInfo& info) const
{
    if (!info.isFile()) {
        return QFileIconProvider::type(info);
    }
    const QMimeType type = typeByName(info);
    // A name that says nothing known: its suffix at least, as a desktop's file manager shows.
    if (type.isDefault()) {
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? u"File"_s : suffix.toUpper() + u" File"_s;
    }
    return type.comment().isEmpty() ? type.name() : type.comment();
}

} // namespace zonarium
