/*
 * Looks up one zone's stored player counts and prints them by hour, as TAB text or JSON. The
 * command checks that the history file exists, opens it, settles on a zone, reads its hours and
 * then formats them. Each step that fails writes its reason to standard error and returns early,
 * so standard output gets text only on success. Both formats take times and means from the same
 * two helpers and so agree.
 */
#include "cli/HistoryCommand.h"

#include "cli/CommandSettings.h"
#include "cli/LaunchCommand.h"
#include "settings/SettingsFile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

constexpr int Failed = 1;

// Local time with its offset, so the text is exact across a change of summer time.
QString localHour(const QDateTime& utc)
{
    const QDateTime local = utc.toLocalTime();
    // ISO text of a plain local time carries no offset, so the time is first pinned to the offset
    // in force at that moment: 12:00 UTC in a place two hours ahead prints as 14:00:00+02:00.
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

double roundedMean(double mean)
{
    // Keeps one decimal: 12.34 becomes 123.4, rounds to 123 and gives 12.3.
    return std::round(mean * 10) / 10;
}

} // namespace

QString hoursAsTabText(const QList<HistoryHour>& hours)
{
    QString text;
    for (const HistoryHour& hour : hours) {
        text += localHour(hour.time) + u'\t' + QString::number(hour.minimum) + u'\t' +
                QString::number(roundedMean(hour.mean)) + u'\t' + QString::number(hour.maximum) +
                u'\t' + QString::number(hour.samples) + u'\n';
    }
    return text;
}

QString hoursAsJson(const HistoryZone& zone, const QList<HistoryHour>& hours)
{
    QJsonArray rows;
    for (const HistoryHour& hour : hours) {
        rows.append(QJsonObject{{u"hour"_s, localHour(hour.time)},
                                {u"minimum"_s, hour.minimum},
                                {u"mean"_s, roundedMean(hour.mean)},
                                {u"maximum"_s, hour.maximum},
                                {u"samples"_s, hour.samples}});
    }
    const QJsonObject object{{u"name"_s, zone.name},
                             {u"address"_s, zone.address},
                             {u"port"_s, zone.port},
                             {u"hours"_s, rows}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) + u'\n';
}

int historyCommand(const QString& text, bool json)
{
    const QString settingsFile = settingsFilePath();
    // Only a portable settings file hands its own path on; otherwise historyFilePath gets an empty
    // one.
    const QString path = historyFilePath(isPortableSettingsFile(settingsFile) ? settingsFile : QString());
    if (!QFileInfo::exists(path)) {
        writeError(u"zonarium: there is no zone history yet (%1)\n"_s.arg(path));
        return Failed;
    }
    ZoneHistory history(path, ZoneHistory::Access::ReadOnly);
    if (!history.isOpen()) {
        writeError(u"zonarium: %1 cannot be read (%2)\n"_s.arg(path, history.openMessage()));
        return Failed;
    }
    // The list's order comes first, as --launch finds its zone; a zone since removed from the
    // list is still found in the history.
    std::optional<HistoryZone> zone;
    // Only the zone list is needed here, so the game's login is not asked for. A listed zone wins
    // even if the history holds nothing for it, and the search then ends below without trying the
    // history's names.
    if (const std::optional<ZoneRecord> listed = findZoneByName(readSettingsForCommand(false).zones, text)) {
        zone = HistoryZone{listed->address, listed->port, listed->name};
    } else {
        zone = history.findZone(text);
    }
    if (!zone) {
        writeError(u"zonarium: no zone's name contains \"%1\"\n"_s.arg(text));
        return Failed;
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Rows are looked up by address and port, not by name. The range ends an hour from now, so the
    // row of the hour still running falls inside it.
    const QList<HistoryHour> hours = history.hours(
        zone->address, zone->port, now.addDays(-ZoneHistory::YearDays - 1), now.addSecs(3600));
    if (hours.isEmpty()) {
        writeError(u"zonarium: the history has no player counts of %1\n"_s.arg(zone->name));
        return Failed;
    }
    writeOut(json ? hoursAsJson(*zone, hours) : hoursAsTabText(hours));
    return 0;
}

} // namespace zonarium
