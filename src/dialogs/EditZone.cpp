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

int editSelectedZone(const ZoneEditorContext& context, int position)
{
    ZoneTable& zones = context.zones;
    if (position < 0 || position >= zones.count()) {
        return -1;
    }
    const ZoneRecord& selected = zones.at(position);
    const std::optional<EditedZone> edited = EditZoneDialog::getZone(
        context, {selected.name, selected.description, selected.address, selected.port, position});
    if (!edited || edited->position < 0 || edited->position >= zones.count()) {
        return -1;
    }
    const int index = edited->position;

    // Only the four fields the player sees change; the player count and seen mark stay.
    ZoneRecord zone = zones.at(index);
    setEditedTexts(zone, edited->name, edited->comment, edited->address);
    zone.port = edited->port;
    zones.setRecord(index, zone);
    context.view.zoneUpdated(index);
    return index;
}

int addCustomZone(const ZoneEditorContext& context)
{
    ZoneTable& zones = context.zones;
    // Asked before the dialog opens, so no zone is typed in only to be thrown away.
    if (zones.isFull()) {
        context.view.appendStatus(u"Zone list is full ("_s + QString::number(ZoneTable::Capacity) +
                                  u" zones)"_s);
        return -1;
    }
    const std::optional<EditedZone> edited =
        EditZoneDialog::getZone(context, {QString(), QString(), u"127.0.0.1"_s, 3600, -1});
    if (!edited) {
        return -1;
    }

    ZoneRecord zone;
    setEditedTexts(zone, edited->name, edited->comment, edited->address);
    zone.port = edited->port;
    zone.players = PlayerCount::notListed();
    zone.seen = false;
    const std::optional<int> row = zones.append(zone);
    if (!row) {
        return -1;
    }
    context.view.zoneAdded(*row);
    return *row;
}

} // namespace zonarium
