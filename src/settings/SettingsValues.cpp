#include "settings/SettingsValues.h"

#include "core/UnitScan.h"
#include "core/ZoneText.h"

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

QString formatBoolean(bool value)
{
    return value ? u"True"_s : u"False"_s;
}

std::optional<bool> parseBoolean(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    // As written by a save, exactly; then any other spelling.
    if (trimmed == u"True") {
        return true;
    }
    if (trimmed == u"False") {
        return false;
    }
    if (trimmed.compare(u"True", Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (trimmed.compare(u"False", Qt::CaseInsensitive) == 0) {
        return false;
    }
    if (const auto number = wholeTextAsNumber(trimmed.toString())) {
        return *number != 0.0;
    }
    return std::nullopt;
}

QString formatReal(double value)
{
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

bool applyBoolean(const QString& text, bool& holder)
{
    const auto value = parseBoolean(text);
    if (value) {
        holder = *value;
    }
    return value.has_value();
}

bool applyReal(const QString& text, double& holder)
{
    const double value = textToNumber(text);
    if (!std::isfinite(value)) {
        return false;
    }
    holder = value;
    return true;
}

QString formatZoneRow(const ZoneRecord& zone)
{
    const auto join = [](const QString& players, const QString& name, const QString& address,
                         quint16 port, const QString& description, bool seen) -> QString {
        return players + Thorn + name + Thorn + address + Thorn +
               QString::number(static_cast<qint16>(port)) + Thorn + description + Thorn +
               formatBoolean(seen);
    };
    // A field never holds a separator or a control character, whatever door its text came
    // through. Nearly every row is clean, which one pass over the whole row tells: it weighs
    // exactly its five separators, a control character weighing more than all of them.
    const QString players = zone.players.text();
    QString row = join(players, zone.name, zone.address, zone.port, zone.description, zone.seen);
    const qsizetype weight = sumUnits(row, [](char16_t c) {
        return static_cast<unsigned>(c == Thorn.unicode()) | (isControlUnit(c) << 3);
    });
    if (weight == 5) {
        return row;
    }
    return join(cleanZoneText(players), cleanZoneText(zone.name), cleanZoneText(zone.address),
                zone.port, cleanZoneText(zone.description), zone.seen);
}

ZoneRecord parseZoneRow(QStringView row)
{
    // The five separators, each searched from the character after the previous one; the
    // last field takes the rest, surplus separators included.
    std::array<QStringView, 6> fields;
    const QStringView text = row;
    qsizetype start = 0;
    std::size_t field = 0;
    for (; field < 5; ++field) {
        const qsizetype at = text.indexOf(Thorn, start);
        if (at < 0) {
            break;
        }
        fields[field] = text.sliced(start, at - start);
        start = at + 1;
    }
    fields[field] = text.sliced(start);

    // A file edited by hand (or by anyone) is as foreign as a directory server's list. One
    // scan of the row finds what cleaning each text would: only the last field, read as a
    // yes or no, can hold a separator.
    const bool controls = anyUnit(row, [](char16_t c) { return isControlUnit(c); });
    const auto cleaned = [controls](QStringView field) {
        return controls ? cleanZoneText(field.toString()) : field.toString();
    };
    ZoneRecord zone;
    zone.players = PlayerCount::fromText(cleaned(fields[0]));
    zone.name = cleaned(fields[1]);
    zone.address = cleaned(fields[2]);
    if (const auto port = parsePortField(fields[3])) {
        zone.port = *port;
    }
    zone.description = cleaned(fields[4]);
    zone.seen = parseBoolean(fields[5]).value_or(false);
    return zone;
}

std::optional<quint16> parsePortField(QStringView field)
{
    // Plain digits with an optional minus are by far the most common: read them directly.
    qsizetype i = 0;
    const bool negative = !field.isEmpty() && field[0] == u'-';
    i += negative ? 1 : 0;
    if (i < field.size() && field.size() - i <= 6) {
        int value = 0;
        qsizetype j = i;
        for (; j < field.size() && field[j].isDigit() && field[j].unicode() < 128; ++j) {
            value = value * 10 + (field[j].unicode() - u'0');
        }
        if (j == field.size()) {
            value = negative ? -value : value;
            if (value < -32768 || value > 32767) {
                return std::nullopt;
            }
            return static_cast<quint16>(static_cast<qint16>(value));
        }
    }
    const auto number = wholeTextAsNumber(field.toString());
    if (!number) {
        return std::nullopt;
    }
    const auto port = toWhole<qint16>(*number);
    if (!port) {
        return std::nullopt;
    }
    return static_cast<quint16>(*port);
}

QString formatWatchRow(const ZoneWatch& watch)
{
    return cleanZoneText(watch.address) + Thorn + QString::number(static_cast<qint16>(watch.port)) +
           Thorn + QString::number(watch.threshold);
}

std::optional<ZoneWatch> parseWatchRow(QStringView row)
{
    // The address as a zone row holds it, so that the watch finds its zone.
    const QList<QStringView> fields = row.split(Thorn);
    if (fields.size() != 3 || fields[0].trimmed().isEmpty() || !isCleanZoneText(fields[0])) {
        return std::nullopt;
    }
    const std::optional<quint16> port = parsePortField(fields[1]);
    bool whole = false;
    const int threshold = fields[2].toInt(&whole);
    if (!port || !whole || threshold < ZoneWatch::MinThreshold ||
        threshold > ZoneWatch::MaxThreshold) {
        return std::nullopt;
    }
    return ZoneWatch{fields[0].toString(), *port, threshold};
}

QString fileCommentToText(const QString& comment)
{
    QString text = comment;
    return text.replace(Thorn, u"\r\n"_s);
}

QString textToFileComment(const QString& text)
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
