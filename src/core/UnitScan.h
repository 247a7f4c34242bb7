#pragma once

#include <QStringView>

namespace zonarium {

// Whether test gives 1 for any UTF-16 unit of text (test gives 0 or 1, as unsigned). The
// units go in blocks of a fixed size without a branch inside, which the compiler vectorizes:
// every text the settings file writes is checked this way.
template <typename Test> bool AnyUnit(QStringView text, Test test)
{
    constexpr qsizetype Block = 64;
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    unsigned found = 0;
    qsizetype i = 0;
    for (; i + Block <= size && found == 0; i += Block) {
        for (qsizetype j = 0; j < Block; ++j) {
            found |= test(units[i + j]);
        }
    }
    for (; i < size && found == 0; ++i) {
        found |= test(units[i]);
    }
    return found != 0;
}

} // namespace zonarium
