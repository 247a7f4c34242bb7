#include "settings/SettingsValues.h"

#include <QLocale>

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

constexpr QChar Thorn = QChar(0xFE);

std::optional<double> wholeTextAsNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace

QString FormatBoolean(bool value)
{
    return value ? u"True"_s : u"False"_s;
}

std::optional<bool> ParseBoolean(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(u"True"_s, Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (trimmed.compare(u"False"_s, Qt::CaseInsensitive) == 0) {
        return false;
    }
    if (const auto number = wholeTextAsNumber(trimmed)) {
        return *number != 0.0;
    }
    return std::nullopt;
}

QString FormatReal(double value)
{
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

bool ApplyBoolean(const QString& text, bool& holder)
{
    const auto value = ParseBoolean(text);
    if (value) {
        holder = *value;
    }
    return value.has_value();
}

bool ApplyReal(const QString& text, double& holder)
{
    const double value = TextToNumber(text);
    if (!std::isfinite(value)) {
        return false;
    }
    holder = value;
    return true;
}

QString FormatZoneRow(const ZoneRecord& zone)
{
    return zone.Players + Thorn + zone.Name + Thorn + zone.Address + Thorn +
           QString::number(static_cast<qint16>(zone.Port)) + Thorn + zone.Description + Thorn +
           FormatBoolean(zone.Seen);
}

ZoneRecord ParseZoneRow(const QString& row)
{
    // The five separators, each searched from the character after the previous one; the
    // last field takes the rest, surplus separators included.
    std::array<QStringView, 6> fields;
    qsizetype start = 0;
    std::size_t field = 0;
    for (; field < 5; ++field) {
        const qsizetype at = row.indexOf(Thorn, start);
        if (at < 0) {
            break;
        }
        fields[field] = QStringView(row).sliced(start, at - start);
        start = at + 1;
    }
    fields[field] = QStringView(row).sliced(start);

    ZoneRecord zone;
    zone.Players = fields[0].toString();
    zone.Name = fields[1].toString();
    zone.Address = fields[2].toString();
    if (const auto number = wholeTextAsNumber(fields[3].toString())) {
        if (const auto port = ToWhole<qint16>(*number)) {
            zone.Port = static_cast<quint16>(*port);
        }
    }
    zone.Description = fields[4].toString();
    zone.Seen = ParseBoolean(fields[5].toString()).value_or(false);
    return zone;
}

QString FileCommentToText(const QString& comment)
{
    QString text = comment;
    return text.replace(Thorn, u"\r\n"_s);
}

QString TextToFileComment(const QString& text)
{
    // Pairs first (CR LF, then LF CR), then single CRs and LFs: each break becomes one þ.
    // A replacement never makes a new pair, so whole passes equal replacing one at a time.
    QString comment = text;
    return comment.replace(u"\r\n"_s, Thorn)
        .replace(u"\n\r"_s, Thorn)
        .replace(u'\r', Thorn)
        .replace(u'\n', Thorn);
}

} // namespace zonarium
