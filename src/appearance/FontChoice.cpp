/*
 * Prepares font names and sizes for a font dialog: foundry suffixes come off, names are sorted and
 * made unique, and typed text is matched against them or read as a size. Lookups go through the
 * same cleaned list that the dialog shows.
 */
#include "appearance/FontChoice.h"

#include "core/TextToNumber.h"

#include <QFontDatabase>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace zonarium {

QString familyWithoutFoundry(const QString& family)
{
    if (!family.endsWith(u']')) {
        return family;
    }
    const qsizetype open = family.lastIndexOf(u" ["_s);
    // A name that consists of nothing but a bracketed part stays whole instead of becoming empty.
    return open > 0 ? family.left(open) : family;
}

QStringList distinctFamilies(const QStringList& families)
{
    QStringList names;
    names.reserve(families.size());
    for (const QString& family : families) {
        names.append(familyWithoutFoundry(family));
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = QString::compare(a, b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    // std::unique drops only neighbours, so it needs the sort before it. Names that differ in case
    // both stay.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

QStringList installedFontNames()
{
    return distinctFamilies(QFontDatabase::families());
}

std::optional<QString> installedFontName(const QString& name)
{
    const QString family = familyWithoutFoundry(name);
    if (family.isEmpty()) {
        return std::nullopt;
    }
    for (const QString& installed : installedFontNames()) {
        if (QString::compare(installed, family, Qt::CaseInsensitive) == 0) {
            return installed;
        }
    }
    return std::nullopt;
}

std::optional<double> fontSizeFromText(const QString& text, int largest)
{
    const double size = textToNumber(text);
    // A NaN would pass both range comparisons, hence the separate test.
    if (!std::isfinite(size) || size < 1 || size > largest) {
        return std::nullopt;
    }
    return size;
}

} // namespace zonarium
