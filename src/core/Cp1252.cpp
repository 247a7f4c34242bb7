#include "core/Cp1252.h"

#include "core/UnitScan.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace zonarium {
namespace {

// Bytes 0x80..0x9F; the rest of the code page is identical to Latin-1.
constexpr std::array<char16_t, 32> kHighRow = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr std::array<char16_t, 256> makeDecodeTable()
{
    std::array<char16_t, 256> table{};
    for (std::size_t byte = 0; byte < table.size(); ++byte) {
        table[byte] = static_cast<char16_t>(byte);
    }
    for (std::size_t i = 0; i < kHighRow.size(); ++i) {
        table[0x80 + i] = kHighRow[i];
    }
    return table;
}

constexpr std::array<char16_t, 256> kDecode = makeDecodeTable();

using Pair = std::pair<char16_t, char>;

// The characters of row 0x80..0x9F sorted by code, for a binary search when encoding.
constexpr std::array<Pair, 32> makeEncodeTable()
{
    std::array<Pair, 32> table{};
    for (std::size_t i = 0; i < kHighRow.size(); ++i) {
        table[i] = {kHighRow[i], static_cast<char>(0x80 + i)};
    }
    std::sort(table.begin(), table.end());
    return table;
}

constexpr std::array<Pair, 32> kEncode = makeEncodeTable();

constexpr bool isLatin1Part(char16_t c)
{
    return c < 0x80 || (c >= 0xA0 && c <= 0xFF);
}

// The byte for a character outside the Latin-1 part, or 0 when the code page lacks it.
char encodeOther(char16_t c)
{
    const auto* found =
        std::lower_bound(kEncode.begin(), kEncode.end(), c,
                         [](const Pair& pair, char16_t code) { return pair.first < code; });
    return found != kEncode.end() && found->first == c ? found->second : '\0';
}

// Settings files run to megabytes. Text is handled in blocks of a fixed size whose loop the
// compiler vectorizes; only a block holding a character outside the Latin-1 part of the code
// page takes the slow path.
constexpr qsizetype kBlock = 64;

// One block: widens the bytes and tells whether any lies in row 0x80..0x9F. Written so that
// the compiler vectorizes it (no aliasing, a fixed count, an unsigned reduction).
inline bool widenBlock(const std::uint8_t* __restrict in, char16_t* __restrict out)
{
    unsigned highRow = 0;
    for (qsizetype j = 0; j < kBlock; ++j) {
        out[j] = in[j];
        highRow |= static_cast<unsigned>(static_cast<std::uint8_t>(in[j] - 0x80) < 0x20);
    }
    return highRow != 0;
}

inline unsigned isOutsideLatin1Part(char16_t c)
{
    return static_cast<unsigned>((c >= 0x80) & (static_cast<char16_t>(c - 0xA0) >= 0x60));
}

// One block: narrows the characters and tells whether any lies outside the Latin-1 part.
inline bool narrowBlock(const char16_t* __restrict in, char* __restrict out)
{
    unsigned outside = 0;
    for (qsizetype j = 0; j < kBlock; ++j) {
        out[j] = static_cast<char>(in[j]);
        outside |= isOutsideLatin1Part(in[j]);
    }
    return outside != 0;
}

// Encodes in[0..count) one character at a time; a surrogate pair becomes one '?', and a pair
// that starts at the last of them takes one unit more, up to available.
qsizetype encodeSlowly(const char16_t* in, qsizetype count, qsizetype available, char* out,
                       qsizetype& consumed)
{
    qsizetype written = 0;
    qsizetype i = 0;
    for (; i < count; ++i) {
        const char16_t c = in[i];
        if (isLatin1Part(c)) {
            out[written++] = static_cast<char>(c);
            continue;
        }
        const char byte = encodeOther(c);
        out[written++] = byte != '\0' ? byte : '?';
        if (QChar::isHighSurrogate(c) && i + 1 < available && QChar::isLowSurrogate(in[i + 1])) {
            ++i;
        }
    }
    consumed = i;
    return written;
}

} // namespace

QString decodeCp1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    const auto* in = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    for (; i + kBlock <= size; i += kBlock) {
        if (widenBlock(in + i, out + i)) {
            for (qsizetype j = 0; j < kBlock; ++j) {
                out[i + j] = kDecode[in[i + j]];
            }
        }
    }
    for (; i < size; ++i) {
        out[i] = kDecode[in[i]];
    }
    return text;
}

qsizetype encodeCp1252Into(QStringView text, char* out)
{
    const char16_t* in = text.utf16();
    const qsizetype size = text.size();
    qsizetype read = 0;
    qsizetype written = 0;
    while (size - read >= kBlock) {
        if (!narrowBlock(in + read, out + written)) {
            read += kBlock;
            written += kBlock;
            continue;
        }
        qsizetype consumed = 0;
        written += encodeSlowly(in + read, kBlock, size - read, out + written, consumed);
        read += consumed;
    }
    qsizetype consumed = 0;
    written += encodeSlowly(in + read, size - read, size - read, out + written, consumed);
    return written;
}

QByteArray encodeCp1252(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    bytes.truncate(encodeCp1252Into(text, bytes.data()));
    return bytes;
}

bool fitsCp1252(QStringView text)
{
    // Every value written is checked, so the common answer comes from vectorized blocks.
    if (!anyUnit(text, [](char16_t c) { return isOutsideLatin1Part(c); })) {
        return true;
    }
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return isLatin1Part(c.unicode()) || encodeOther(c.unicode()) != '\0';
    });
}

} // namespace zonarium
