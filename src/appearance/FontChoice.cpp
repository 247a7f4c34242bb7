#include "appearance/FontChoice.h"

#include "core/TextToNumber.h"

#include <QFontDatabase>

#include <algorithm>
#include <cmath>

namespace zonarium {

QStringList installedFontNames()
{
    QStringList names = QFontDatabase::families();
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = QString::compare(a, b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    return names;
}

std::optional<QString> installedFontName(const QString& name)
{
    if (name.isEmpty()) {
        return std::nullopt;
    }
    for (const QString& installed : installedFontNames()) {
        if (QString::compare(installed, name, Qt::CaseInsensitive) == 0) {
            return installed;
        }
    }
    return std::nullopt;
}

std::optional<double> fontSizeFromText(const QString& text)
{
    const double size = textToNumber(text);
    if (!std::isfinite(size) || size <= 0 || size > LargestFontSize) {
        return std::nullopt;
    }
    return size;
}

} // namespace zonarium
