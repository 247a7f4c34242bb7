#pragma once

#include <QString>

class QWidget;

namespace zonarium {

class MessageBoxes;
class ZoneTable;
struct ZoneRecord;

// What the main window does while the zone editor works on its zone list. List positions
// count from 0, as the zone table's rows do. The list's lines follow the table by
// themselves, so these only move the selection, the comment pane and the caption.
class ZoneEditorView
{
public:
    virtual ~ZoneEditorView() = default;
    // The editor now shows zone p: select line p of the list and refresh the comment pane.
    virtual void zoneShown(int position) = 0;
    // Zone p was stored (by "Update" or by OK): refresh the comment pane.
    virtual void zoneUpdated(int position) = 0;
    // A zone was appended at position p: select it, refresh the comment pane and the caption.
    virtual void zoneAdded(int position) = 0;
    // A line for the status log.
    virtual void appendStatus(const QString& message) = 0;
};

// Everything the editor works on besides the zone itself.
struct ZoneEditorContext
{
    QWidget* parent = nullptr;
    ZoneTable& zones;
    MessageBoxes& messageBoxes;
    ZoneEditorView& view;
};

// What the zone editor shows and, after OK, hands back: the boxes' texts, the port read from
// its box (a fraction rounded), and the list position of the zone shown (below 0 in the add mode).
struct EditedZone
{
    QString name;
    QString comment;
    QString address;
    quint16 port = 0;
    int position = -1;
};

// Puts the editor's texts into zone as the zone table keeps them (CleanZoneText), as
// downloads and imports do: a line break typed with Ctrl+Enter would otherwise reach
// Favorite.lst.
void setEditedTexts(ZoneRecord& zone, const QString& name, const QString& description,
                    const QString& address);

// "Edit Zone...": edits the zone at list position p, letting the player step to others.
// On OK the shown values are stored into the zone finally shown, keeping its player count
// and seen mark, and that position is returned; -1 when cancelled or p is not a zone.
int editSelectedZone(const ZoneEditorContext& context, int position);

// "Add Custom Zone...": asks for a new zone, proposing 127.0.0.1 port 3600, and appends it
// unseen, its count not listed; a port outside 0 to 65535 is refused as in Edit Zone. Returns
// the new zone's list position, or -1 when cancelled or when the list is full (a status line
// says so, and no dialog is shown).
int addCustomZone(const ZoneEditorContext& context);

} // namespace zonarium
