/*
 * Downloads a zone list without a window, reads the server argument and turns the zones into text.
 * The download object listens to its controller, keeps the last status line and two flags, and
 * emits finished once the end is recorded. The formatters only read a table, so they can run on
 * zones() after that.
 */
#include "cli/ListCommand.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace zonarium {

ZoneListDownload::ZoneListDownload(QObject* parent)
    // No H.Z.N.P. list: it keeps the saved list's counts, and this list is the server's.
    : QObject(parent), m_controller(m_zones, [this] { return MergeLists{m_hateList, QString()}; })
{
    // The flag is set before the signal goes out, so a slot on finished already sees ended() as
    // true.
    connect(&m_controller, &DownloadController::downloadEnded, this, [this] {
        m_ended = true;
        Q_EMIT finished();
    });
    // The controller says why a download ended in its last line before the end.
    connect(&m_controller, &DownloadController::statusLine, this,
            [this](const QString& line) { m_lastStatus = line; });
    connect(&m_controller, &DownloadController::merged, this, [this] { m_complete = true; });
}

void ZoneListDownload::start(const DownloadSettings& settings, const QString& hateList)
{
    // Must be set before the press, because the controller gets this text through the lambda given
    // in the constructor.
    m_hateList = hateList;
    m_controller.press(settings);
}

std::optional<DownloadSettings> parseServerArgument(const QString& text, quint16 defaultPort)
{
    DownloadSettings settings;
    settings.host = text;
    settings.port = defaultPort;
    // The last colon splits host from port. "host:" fails as its port is empty, and "host:70000"
    // fails on the range.
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon >= 0) {
        bool isNumber = false;
        const uint port = text.sliced(colon + 1).toUInt(&isNumber);
        if (!isNumber || port < 1 || port > 65535) {
            return std::nullopt;
        }
        settings.host = text.first(colon);
        settings.port = static_cast<quint16>(port);
    }
    // Catches an empty argument as well as one like ":4000", whose host part is empty.
    if (settings.host.isEmpty()) {
        return std::nullopt;
    }
    return settings;
}

QString zonesAsTabText(const ZoneTable& zones)
{
    QString text;
    for (const ZoneRecord& zone : zones.rows()) {
        text += zone.players.text() + u'\t' + zone.name + u'\t' + zone.address + u':' +
                QString::number(zone.port) + u'\t' + zone.description + u'\n';
    }
    return text;
}

QString zonesAsJson(const ZoneTable& zones)
{
    QJsonArray array;
    for (const ZoneRecord& zone : zones.rows()) {
        // JSON gives a zone without a number 0 players, while the TAB form prints the count's own
        // text.
        array.append(QJsonObject{{u"players"_s, zone.players.number().value_or(0)},
                                 {u"name"_s, zone.name},
                                 {u"address"_s, zone.address},
                                 {u"port"_s, zone.port},
                                 {u"description"_s, zone.description}});
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)) + u'\n';
}

} // namespace zonarium
