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

// A family name as the font system lists it, without the foundry it may carry when two
// foundries make a family of that name ("Nimbus Sans [urw]" is "Nimbus Sans").
QString familyWithoutFoundry(const QString& family);
// Each family of families once, without foundries, in the order a sorted list shows them:
// letter case aside, then by case so that the order never depends on how they were listed.
QStringList distinctFamilies(const QStringList& families);
// The installed font families as distinctFamilies gives them.
QStringList installedFontNames();
// The installed family whose name equals name (its foundry aside) without regard to letter
// case, as installed; nullopt for an empty name or one that no installed family has.
std::optional<QString> installedFontName(const QString& name);
// A size box's text read as points: a number from 1 to largest, else nullopt.
std::optional<double> fontSizeFromText(const QString& text, int largest);

} // namespace zonarium
