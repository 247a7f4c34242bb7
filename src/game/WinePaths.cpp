// Windows paths of a settings file written on Windows, found in the Wine prefix.
#include "game/WinePaths.h"

#include "game/PathHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace zonarium {

bool isWindowsPath(const QString& text)
{
    return text.size() >= 2 && text[1] == u':' && text[0].isLetter() && text[0].unicode() < 128;
}

namespace {

// The entry of folder whose name is name regardless of case, preferring an exact match.
QString matchingEntry(const QString& folder, const QString& name)
{
    // An exact match wins, so two entries that differ only in case stay distinct, and it spares
    // listing the folder.
    if (QFileInfo::exists(folder + u'/' + name)) {
        return name;
    }
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            return entry;
        }
    }
    return {};
}

} // namespace

QString resolveGamePath(const QString& path, const QString& prefix)
{
    if (!isWindowsPath(path)) {
        return path;
    }
    // With prefix /p, "C:\Games" starts as /p/dosdevices/c: because the drive letter is lowered.
    QString resolved = prefix + u"/dosdevices/"_s + path[0].toLower() + u':';
    const QStringList names =
        path.mid(2).split(QRegularExpression(u"[\\\\/]"_s), Qt::SkipEmptyParts);
    // Once found turns false it stays false: the remaining names are appended as written and no
    // folder is listed for them.
    bool found = QFileInfo(resolved).isDir();
    for (const QString& name : names) {
        const QString entry = found ? matchingEntry(resolved, name) : QString();
        found = !entry.isEmpty();
        resolved += u'/' + (found ? entry : name);
    }
    if (!names.isEmpty() && (path.endsWith(u'\\') || path.endsWith(u'/'))) {
        resolved += u'/';
    } else if (names.isEmpty()) {
        // A bare drive, "C:" or "C:\", becomes the drive's root with one slash, as in
        // /p/dosdevices/c:/.
        resolved += u'/';
    }
    return resolved;
}

QString gameFilePath(QString& folder, const QString& fileName, const QString& prefix)
{
    QString name = fileName;
    if (isWindowsPath(folder)) {
        // Trimming works on a copy, so folder keeps its own separators. "C:\Games\" and "C:\Games"
        // both give "C:\Games\" plus the name, and a bare "C:\" works the same way.
        QString joined = folder;
        while (joined.endsWith(u'\\') || joined.endsWith(u'/')) {
            joined.chop(1);
        }
        return resolveGamePath(joined + u'\\' + name, prefix);
    }
    return joinPath(folder, name);
}

} // namespace zonarium
