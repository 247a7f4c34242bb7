#include "wine/WineHelperFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace zonarium {

QByteArray WineHelperProgram()
{
    QFile resource(u":/wine/zonarium-wine-helper.exe"_s);
    return resource.open(QIODevice::ReadOnly) ? resource.readAll() : QByteArray();
}

QString WineHelperCacheFolder()
{
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    // XDG folders must be absolute; a relative one is ignored.
    if (cache.isEmpty() || QDir::isRelativePath(cache)) {
        cache = QDir::homePath() + u"/.cache"_s;
    }
    return cache + u"/Zonarium"_s;
}

QString WriteWineHelper(const QString& folder)
{
    const QByteArray program = WineHelperProgram();
    if (program.isEmpty()) {
        return {};
    }
    const QByteArray hash = QCryptographicHash::hash(program, QCryptographicHash::Sha256).toHex();
    const QString path =
        folder + u"/zonarium-wine-helper-"_s + QString::fromLatin1(hash.first(16)) + u".exe"_s;

    QFile present(path);
    if (present.open(QIODevice::ReadOnly) && present.size() == program.size() &&
        present.readAll() == program) {
        return path;
    }
    present.close();

    if (!QDir().mkpath(folder)) {
        return {};
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(program) != program.size() ||
        !file.commit()) {
        return {};
    }
    return path;
}

} // namespace zonarium
