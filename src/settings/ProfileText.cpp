#include "settings/ProfileText.h"

#include "core/UnitScan.h"

namespace zonarium::profile {
namespace {

// Simple case folding, one UTF-16 unit at a time so that a name keeps its length; a
// surrogate (only a file read as UTF-8 has any) folds to itself. ASCII, nearly every name,
// skips the Unicode tables.
inline char16_t fold(char16_t c)
{
    if (c < 0x80) {
        return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
    }
    return QChar::toCaseFolded(c);
}

} // namespace

QStringView trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    return text.sliced(begin, end - begin);
}

QStringView valueOf(QStringView afterEquals)
{
    const QStringView value = trimBlanks(afterEquals);
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == u'"' || value.front() == u'\'')) {
        return value.sliced(1, value.size() - 2);
    }
    return value;
}

bool hasLineBreak(QStringView text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

bool isPlainLine(QStringView text)
{
    // Printable ASCII or the upper half of Latin-1, as two range tests the compiler
    // vectorizes; a control character (a tab too) is left to the exact checks.
    return !anyUnit(text, [](char16_t c) {
        return static_cast<unsigned>((static_cast<char16_t>(c - 0x20) >= 0x60) &
                                     (static_cast<char16_t>(c - 0xA0) >= 0x60));
    });
}

QStringView cutAtNul(QStringView text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.first(nul);
}

FoldedName::FoldedName(QStringView name) : text(name), hash(0)
{
    // Four folded units make one 64-bit word, mixed in with a multiply: names are short, and
    // this is several times quicker than one step per character.
    const char16_t* units = name.utf16();
    const qsizetype size = name.size();
    quint64 mixed = 0x9E3779B97F4A7C15ULL ^ static_cast<quint64>(size);
    for (qsizetype i = 0; i < size; i += 4) {
        quint64 word = 0;
        for (qsizetype j = i; j < size && j < i + 4; ++j) {
            word |= static_cast<quint64>(fold(units[j])) << (16 * (j - i));
        }
        mixed = (mixed ^ word) * 0xFF51AFD7ED558CCDULL;
        mixed ^= mixed >> 32;
    }
    hash = static_cast<size_t>(mixed);
}

bool equalFolded(QStringView a, QStringView b) noexcept
{
    if (a.size() != b.size()) {
        return false;
    }
    const char16_t* x = a.utf16();
    const char16_t* y = b.utf16();
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (x[i] != y[i] && fold(x[i]) != fold(y[i])) {
            return false;
        }
    }
    return true;
}

bool operator==(const FoldedName& a, const FoldedName& b) noexcept
{
    return a.hash == b.hash && equalFolded(a.text, b.text);
}

} // namespace zonarium::profile
