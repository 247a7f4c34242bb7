/*
 * Runs the zone dialog and writes its result to the zone table, either over an existing record or
 * as a new one. Both paths go through ask, which forwards the dialog's signals while it is open,
 * and then through setEditedTexts, so texts are cleaned the same way. Signals follow the table
 * change, so a listener reading the table finds the new values.
 */
#include "dialogs/EditZone.h"

#include "core/ZoneTable.h"
#include "core/ZoneText.h"
#include "dialogs/EditZoneDialog.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace zonarium {

void setEditedTexts(ZoneRecord& zone, const QString& name, const QString& description,
                    const QString& address)
{
    zone.name = cleanZoneText(name);
    zone.description = cleanZoneText(description);
    zone.address = cleanZoneText(address);
}

ZoneEditor::ZoneEditor(ZoneTable& zones, MessageBoxes& messageBoxes, QWidget* dialogParent,
                       QObject* parent)
    : QObject(parent), m_zones(zones), m_messageBoxes(messageBoxes), m_dialogParent(dialogParent)
{
}

std::optional<EditedZone> ZoneEditor::ask(const EditedZone& initial)
{
    // A new dialog per call, so nothing typed or marked survives from an earlier one.
    EditZoneDialog dialog(m_zones, m_messageBoxes, m_dialogParent);
    connect(&dialog, &EditZoneDialog::zoneShown, this, &ZoneEditor::zoneShown);
    connect(&dialog, &EditZoneDialog::zoneStored, this, &ZoneEditor::zoneUpdated);
    return dialog.getZone(initial);
}

std::optional<int> ZoneEditor::editZone(int position)
{
    if (position < 0 || position >= m_zones.count()) {
        return std::nullopt;
    }
    const ZoneRecord& selected = m_zones.at(position);
    const std::optional<EditedZone> edited =
        ask({selected.name, selected.description, selected.address, selected.port, position});
    // Checked again because the dialog may end on another zone, and events handled while it was
    // open could have changed the count.
    if (!edited || edited->position < 0 || edited->position >= m_zones.count()) {
        return std::nullopt;
    }
    const int index = edited->position;

    // Only the four fields the player sees change; the player count and seen mark stay.
    ZoneRecord zone = m_zones.at(index);
    setEditedTexts(zone, edited->name, edited->comment, edited->address);
    zone.port = edited->port;
    m_zones.setRecord(index, zone);
    Q_EMIT zoneUpdated(index);
    return index;
}

std::optional<int> ZoneEditor::addCustomZone()
{
    // Asked before the dialog opens, so no zone is typed in only to be thrown away.
    if (m_zones.isFull()) {
        Q_EMIT statusLine(u"Zone list is full ("_s + QString::number(ZoneTable::Capacity) +
                          u" zones)"_s);
        return std::nullopt;
    }
    // The position -1 is what puts the dialog into its add mode.
    const std::optional<EditedZone> edited =
        ask({QString(), QString(), u"127.0.0.1"_s, 3600, -1});
    if (!edited) {
        return std::nullopt;
    }

    ZoneRecord zone;
    setEditedTexts(zone, edited->name, edited->comment, edited->address);
    zone.port = edited->port;
    zone.players = PlayerCount::notListed();
    zone.seen = false;
    // An append that gives no row sends no signal and returns nothing, just like a cancel.
    const std::optional<int> row = m_zones.append(zone);
    if (row) {
        Q_EMIT zoneAdded(*row);
    }
    return row;
}

} // namespace zonarium
