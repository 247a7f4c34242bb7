/*
 * Replaces characters a stored zone row cannot hold, one unit for one, so the length never
 * changes.
 */
#include "core/ZoneText.h"

#include "core/UnitScan.h"

namespace zonarium {
namespace {

constexpr char16_t Separator = 0xFE;

inline unsigned needsCleaning(char16_t c)
{
    // Bitwise | rather than || keeps the test free of branches for anyUnit's blocks.
    return isControlUnit(c) | static_cast<unsigned>(c == Separator);
}

} // namespace

bool isCleanZoneText(QStringView text)
{
    return !anyUnit(text, [](char16_t c) { return needsCleaning(c); });
}

QString cleanZoneText(const QString& text)
{
    if (isCleanZoneText(text)) {
        return text;
    }
    QString cleaned = text;
    // Writing detaches cleaned from the shared data, leaving text untouched.
    for (QChar& c : cleaned) {
        if (c.unicode() == Separator) {
            c = u'?';
        } else if (isControlUnit(c.unicode()) != 0) {
            c = u' ';
        }
    }
    return cleaned;
}

} // namespace zonarium
