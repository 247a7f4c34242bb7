#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QWidget;

namespace zonarium {

class MessageBoxes;
class ZoneTable;
struct ZoneRecord;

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

// The zone editor over the zone list: "Edit Zone..." and "Add Custom Zone...". The list's lines
// follow the table by themselves; what the editor shows, stores and adds is said by signals, so
// that the window moves its selection, comment pane and caption. Positions count from 0.
class ZoneEditor final : public QObject
{
    Q_OBJECT

public:
    // dialogParent: the window the editor's dialog opens over.
    ZoneEditor(ZoneTable& zones, MessageBoxes& messageBoxes, QWidget* dialogParent,
               QObject* parent = nullptr);

    // Edits the zone at position, letting the player step to others. On OK the shown values
    // are stored into the zone finally shown, keeping its player count and seen mark, and its
    // position is returned; nothing when cancelled or position is not a zone.
    std::optional<int> editZone(int position);
    // Asks for a new zone, proposing 127.0.0.1 port 3600, and appends it unseen, its count not
    // listed; a port outside 0 to 65535 is refused as in editZone. The new zone's position;
    // nothing when cancelled or when the list is full (a status line says so, no dialog shows).
    std::optional<int> addCustomZone();

Q_SIGNALS:
    // The editor now shows the zone at position (its index box or arrows moved).
    void zoneShown(int position);
    // The zone at position was stored, by "Update" or by OK.
    void zoneUpdated(int position);
    // A zone was appended at position.
    void zoneAdded(int position);
    void statusLine(const QString& message);

private:
    std::optional<EditedZone> ask(const EditedZone& initial);

    ZoneTable& m_zones;
    MessageBoxes& m_messageBoxes;
    QWidget* m_dialogParent;
};

} // namespace zonarium
