#pragma once

#include <QStringView>

namespace zonarium {

namespace unitscan {

// test over a fixed number of units, without a branch inside, which the compiler vectorizes.
template <qsizetype Size, typename Test, typename Combine>
unsigned block(const char16_t* units, Test test, Combine combine)
{
    unsigned result = 0;
    for (qsizetype j = 0; j < Size; ++j) {
        result = combine(result, test(units[j]));
    }
    return result;
}

// Runs over text in long blocks, then short ones, then one unit at a time: most texts the
// settings file writes are short, so the short blocks carry much of the work too. stop ends
// the run early once it gives true for what was combined so far.
template <typename Test, typename Combine, typename Stop>
unsigned scan(QStringView text, Test test, Combine combine, Stop stop)
{
    constexpr qsizetype Long = 64;
    constexpr qsizetype Short = 8;
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    unsigned result = 0;
    qsizetype i = 0;
    for (; i + Long <= size && !stop(result); i += Long) {
        result = combine(result, block<Long>(units + i, test, combine));
    }
    for (; i + Short <= size && !stop(result); i += Short) {
        result = combine(result, block<Short>(units + i, test, combine));
    }
    for (; i < size && !stop(result); ++i) {
        result = combine(result, test(units[i]));
    }
    return result;
}

} // namespace unitscan

// Whether test gives 1 for any UTF-16 unit of text (test gives 0 or 1, as unsigned). The
// units go in blocks of a fixed size without a branch inside, which the compiler vectorizes:
// every text the settings file writes is checked this way.
template <typename Test> bool anyUnit(QStringView text, Test test)
{
    return unitscan::scan(
               text, test, [](unsigned a, unsigned b) { return a | b; },
               [](unsigned found) { return found != 0; }) != 0;
}

// The sum of test (a small whole number) over every UTF-16 unit of text, in the same blocks:
// one pass counts what AnyUnit would only find. The sum must fit in an unsigned.
template <typename Test> qsizetype sumUnits(QStringView text, Test test)
{
    return unitscan::scan(
        text, test, [](unsigned a, unsigned b) { return a + b; }, [](unsigned) { return false; });
}

} // namespace zonarium
