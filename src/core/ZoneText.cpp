#include "core/ZoneText.h"

#include "core/UnitScan.h"

namespace zonarium {
namespace {

constexpr char16_t Separator = 0xFE;

inline unsigned NeedsCleaning(char16_t c)
{
    return static_cast<unsigned>(c < 0x20) | static_cast<unsigned>(c == Separator);
}

} // namespace

bool IsCleanZoneText(QStringView text)
{
    return !AnyUnit(text, [](char16_t c) { return NeedsCleaning(c); });
}

QString CleanZoneText(const QString& text)
{
    if (IsCleanZoneText(text)) {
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
