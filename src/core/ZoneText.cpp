#include "core/ZoneText.h"

#include "core/UnitScan.h"

namespace zonarium {
namespace {

constexpr char16_t Separator = 0xFE;

inline unsigned needsCleaning(char16_t c)
{
    return static_cast<unsigned>(c < 0x20) | static_cast<unsigned>(c == Separator);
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
    for (QChar& c : cleaned) {
        if (c.unicode() == Separator) {
            c = u'?';
        } else if (c.unicode() < 0x20) {
            c = u' ';
        }
    }
    return cleaned;
}

} // namespace zonarium
