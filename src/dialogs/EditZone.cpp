#include "dialogs/EditZone.h"

#include "core/TextToNumber.h"
#include "core/ZoneTable.h"
#include "core/ZoneText.h"
#include "dialogs/EditZoneDialog.h"

#include <QLineEdit>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace zonarium {

void EditZone(const ZoneEditorContext& context, QString& ZoneName, QString& ZoneComment,
              QString& ZoneIP, double& ZonePort, int& Index, int& Accepted)
{
    // A new dialog per call, so nothing typed or marked survives from an earlier one.
    const auto form = std::make_unique<EditZoneDialog>(context.zones, context.messageBoxes,
                                                    context.view, context.parent);
    form->setValues(ZoneName, ZoneComment, ZoneIP, ZonePort, Index);

    form->exec();

    if (form->Tag != u"1"_s) {
        Accepted = 0;
        return;
    }
    ZoneName = form->m_zoneNameEdit->text();
    ZoneComment = form->commentText();
    ZoneIP = form->m_addressEdit->text();
    ZonePort = TextToNumber(form->m_portEdit->text());
    // The position whose zone the boxes hold, which is what the index box shows once left.
    Index = form->isAddMode() ? Index : form->shownPosition();
    Accepted = 1;
}

void setEditedTexts(ZoneRecord& zone, const QString& name, const QString& description,
                    const QString& address)
{
    zone.Name = CleanZoneText(name);
    zone.Description = CleanZoneText(description);
    zone.Address = CleanZoneText(address);
}

int EditSelectedZone(const ZoneEditorContext& context, int position)
{
    ZoneTable& zones = context.zones;
    if (position < 0 || position >= zones.count()) {
        return -1;
    }
    const ZoneRecord& selected = zones.at(position);
    QString name = selected.Name;
    QString comment = selected.Description;
    QString address = selected.Address;
    double port = selected.Port;
    int index = position;
    int accepted = 0;
    EditZone(context, name, comment, address, port, index, accepted);
    if (accepted != 1 || index < 0 || index >= zones.count()) {
        return -1;
    }

    // Only the four fields the player sees change; the player count and seen mark stay.
    ZoneRecord zone = zones.at(index);
    setEditedTexts(zone, name, comment, address);
    // The dialog refuses a port outside 0 to 65535 on OK, so this always has a value.
    zone.Port = ToWhole<quint16>(port).value_or(zone.Port);
    zones.setRecord(index, zone);
    context.view.zoneUpdated(index);
    return index;
}

int AddCustomZone(const ZoneEditorContext& context)
{
    ZoneTable& zones = context.zones;
    // Asked before the dialog opens, so no zone is typed in only to be thrown away.
    if (zones.isFull()) {
        context.view.appendStatus(u"Zone list is full ("_s + QString::number(ZoneTable::Capacity) +
                               u" zones)"_s);
        return -1;
    }
    QString name;
    QString comment;
    QString address = u"127.0.0.1"_s;
    double port = 3600;
    int index = -1;
    int accepted = 0;
    EditZone(context, name, comment, address, port, index, accepted);
    if (accepted != 1) {
        return -1;
    }

    ZoneRecord zone;
    setEditedTexts(zone, name, comment, address);
    // The dialog refuses a port outside 0 to 65535 on OK, so this always has a value.
    zone.Port = ToWhole<quint16>(port).value_or(0);
    zone.Players = u"---"_s;
    zone.Seen = false;
    const std::optional<int> row = zones.append(zone);
    if (!row) {
        return -1;
    }
    context.view.zoneAdded(*row);
    return *row;
}

} // namespace zonarium
