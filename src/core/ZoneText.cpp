#include "core/ZoneText.h"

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
    // Almost every text is clean. Blocks of a fixed size let the compiler vectorize the test.
    constexpr qsizetype Block = 32;
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    unsigned dirty = 0;
    qsizetype i = 0;
    for (; i + Block <= size; i += Block) {
        for (qsizetype j = 0; j < Block; ++j) {
            dirty |= NeedsCleaning(units[i + j]);
        }
    }
    for (; i < size; ++i) {
        dirty |= NeedsCleaning(units[i]);
    }
    return dirty == 0;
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
