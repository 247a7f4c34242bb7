#pragma once

#include <QHashFunctions>
#include <QStringView>

namespace zonarium {

// The text rules of the profile store, shared by its parser and its lookups.
namespace profile {

// The longest value a read gives back: the system call's buffer held 1024 characters
// including the terminator.
inline constexpr qsizetype MaxValueLength = 1023;

// Blanks are spaces and tabs; nothing else is trimmed from names and values.
constexpr bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView trimBlanks(QStringView text);

// The value as a read gives it, before the length cut: blanks trimmed, then one pair of
// matching quotes (double or single) around the whole value removed.
QStringView valueOf(QStringView afterEquals);

// Whether text holds a CR or an LF, either of which would end a line of the file.
bool hasLineBreak(QStringView text);
// True when text holds only printable characters of the Latin-1 part of the code page (no
// line break, no NUL), so that it goes into the file as it stands; false leaves it to the
// exact checks.
bool isPlainLine(QStringView text);

// A text handed to the store ends at its first NUL.
QStringView cutAtNul(QStringView text);

// A section or key name compared and hashed without regard to letter case. It is a view: the
// text must outlive the hash entry, so the store keeps every name it indexes alive. The hash
// is computed once, since a hash table asks again on every rehash.
struct FoldedName
{
    explicit FoldedName(QStringView name);

    QStringView text;
    size_t hash;
};

bool operator==(const FoldedName& a, const FoldedName& b) noexcept;

// Whether two names are the same regardless of letter case, as FoldedName compares them.
bool equalFolded(QStringView a, QStringView b) noexcept;

inline size_t qHash(const FoldedName& name, size_t seed = 0) noexcept
{
    return name.hash ^ seed;
}

} // namespace profile
} // namespace zonarium
