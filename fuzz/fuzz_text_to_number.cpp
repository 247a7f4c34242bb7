// Reads arbitrary texts as numbers and checks the whole-number conversions stay in range,
// and that the reading rule ignores what it promises to ignore.
#include "FuzzSupport.h"
#include "core/TextToNumber.h"

#include <QString>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

using namespace zonarium;

void Require(bool holds)
{
    if (!holds) {
        __builtin_trap();
    }
}

template <typename T> void CheckWhole(QStringView text, double value)
{
    const std::optional<T> whole = toWhole<T>(value);
    if (whole) {
        Require(std::isfinite(value));
        Require(std::fabs(static_cast<double>(*whole) - value) <= 0.5);
    } else if constexpr (std::numeric_limits<T>::digits < 53) {
        // Out of range only when the nearest whole number really lies outside T.
        Require(!std::isfinite(value) ||
                value <= static_cast<double>(std::numeric_limits<T>::min()) - 0.5 ||
                value >= static_cast<double>(std::numeric_limits<T>::max()) + 0.5);
    }
    T holder = std::numeric_limits<T>::max() / 3;
    const T before = holder;
    const bool assigned = assignWhole(text, holder);
    Require(assigned == whole.has_value());
    Require(holder == (whole ? *whole : before));
}

bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

void CheckText(const QString& text)
{
    const double value = textToNumber(text);
    Require(!std::isnan(value));

    // Blanks, tabs and line feeds between every character change nothing.
    static const char16_t dropped[] = {u' ', u'\t', u'\n'};
    QString spread;
    spread.reserve(text.size() * 2 + 1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        spread += QChar(dropped[i % 3]);
        spread += text[i];
    }
    spread += u'\n';
    Require(SameBits(textToNumber(spread), value));

    // Letter case of ASCII letters (E, H, O and hex digits) changes nothing either.
    QString upper = text;
    for (QChar& c : upper) {
        if (c >= u'a' && c <= u'z') {
            c = QChar(c.unicode() - u'a' + u'A');
        }
    }
    Require(SameBits(textToNumber(upper), value));

    CheckWhole<qint16>(text, value);
    CheckWhole<quint8>(text, value);
    CheckWhole<quint16>(text, value);
    CheckWhole<qint32>(text, value);
    CheckWhole<int>(text, value);
    CheckWhole<qint64>(text, value);
}

} // namespace

using zonarium::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto* chars = reinterpret_cast<const char*>(data);
    const auto length = static_cast<qsizetype>(size);
    CheckText(QString::fromLatin1(chars, length));
    CheckText(QString::fromUtf8(chars, length));

    // Raw UTF-16 reaches characters the byte decodings never produce.
    QString wide(length / 2, Qt::Uninitialized);
    std::memcpy(wide.data(), data, static_cast<std::size_t>(wide.size()) * sizeof(char16_t));
    CheckText(wide);
    return 0;
}
