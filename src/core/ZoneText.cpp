#include "core/ZoneText.h"

namespace zonarium {
namespace {

constexpr char16_t Separator = 0xFE;

inline bool NeedsCleaning(char16_t c)
{
    return c < 0x20 || c == Separator;
}

} // namespace

QString CleanZoneText(const QString& text)
{
    // Almost every text is clean: one pass that the compiler vectorizes finds out.
    const char16_t* units = QStringView(text).utf16();
    const qsizetype size = text.size();
    unsigned dirty = 0;
    for (qsizetype i = 0; i < size; ++i) {
        dirty |= static_cast<unsigned>(NeedsCleaning(units[i]));
    }
    if (dirty == 0) {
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
