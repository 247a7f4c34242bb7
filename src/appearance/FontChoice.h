#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zonarium {

// What the font dialog shows and, after OK, hands back: the name and size boxes' texts as
// they stand, and the four styles.
struct FontChoice
{
    QString name;
    QString size;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

// Above this a font is taller than any screen; such a size is treated as a typing slip.
inline constexpr double LargestFontSize = 2160;

// The installed font families, in the order a sorted list shows them: letter case aside,
// then by case so that the order never depends on how the system listed them.
QStringList installedFontNames();
// The installed family whose name equals name without regard to letter case, as installed;
// nullopt for an empty name or one that no installed family has.
std::optional<QString> installedFontName(const QString& name);
// A size box's text read as points: a positive number up to LargestFontSize, else nullopt.
std::optional<double> fontSizeFromText(const QString& text);

} // namespace zonarium
