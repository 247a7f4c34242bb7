#pragma once

#include "core/PlayerCount.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace zonarium {

// One zone of the player's list. A zone is identified by its address text and port.
struct ZoneRecord
{
    QString address;
    quint16 port = 0;
    QString name;
    QString description;
    PlayerCount players;
    bool seen = false;

    friend bool operator==(const ZoneRecord&, const ZoneRecord&) = default;
};

// A zone's player count as its line shows it: a blank, then the count's text.
QString shownPlayerCount(const PlayerCount& players);
// The text of a zone's line in the list: the shown player count, a TAB, the name.
QString zoneLine(const ZoneRecord& zone);
// The selected zone's details: the description, a space when it has one, [address:port].
QString commentPaneText(const ZoneRecord& zone);
// Whether the zone's name or description holds the text, in any letter case; every zone
// holds the empty text.
bool zoneMatches(const ZoneRecord& zone, QStringView text);

// The player's zone list: rows 0 to count() - 1, at most Capacity of them, and the count of
// zones present in the latest download. Looking a zone up by address and port goes through
// an index, so a download's merge stays linear however long the list is. Every change is
// told by a signal, so any number of views and features can follow the table.
class ZoneTable final : public QObject
{
    Q_OBJECT

public:
    static constexpr int Capacity = 30000;

    explicit ZoneTable(QObject* parent = nullptr) : QObject(parent) {}
    // Says aboutToBeDestroyed, so a view that outlives the table never reads it.
    ~ZoneTable() override;

    int count() const { return static_cast<int>(m_rows.size()); }
    int onlineCount() const { return m_onlineCount; }
    void setOnlineCount(int count) { m_onlineCount = count; }
    bool isFull() const { return m_rows.size() >= Capacity; }

    const ZoneRecord& at(int row) const { return m_rows[static_cast<std::size_t>(row)]; }
    // Every row in order, for reading them all without copying any.
    std::span<const ZoneRecord> rows() const { return m_rows; }

    // The first row (from the top) with exactly this address text and port.
    std::optional<int> findZone(const QString& address, quint16 port) const;

    // Appends a row holding zone; returns its row, or nothing when the table is full.
    std::optional<int> append(ZoneRecord zone = {});
    void removeRow(int row);
    // Removes many rows at once (any order); listeners see one reset.
    void removeRows(std::vector<int> rows);
    // Exchanges all fields of two rows.
    void swapRows(int a, int b);
    void clear();
    void reserve(int rows) { m_rows.reserve(static_cast<std::size_t>(rows)); }

    void setRecord(int row, const ZoneRecord& zone);
    void setAddress(int row, const QString& address);
    void setPort(int row, quint16 port);
    void setName(int row, const QString& name);
    void setDescription(int row, const QString& description);
    void setPlayers(int row, const PlayerCount& players);
    void setSeen(int row, bool seen);

    // Between beginReset and endReset listeners see one reset instead of each change.
    void beginReset();
    void endReset();
    // Between beginBatch and endBatch changes are gathered: at endBatch listeners hear of
    // each run of changed rows once and of the appended rows as one block, so a view keeps
    // its selection and scroll position. Only for changing and appending rows.
    void beginBatch();
    void endBatch();

Q_SIGNALS:
    void zonesAboutToBeReset();
    void zonesReset();
    void rowAboutToBeAppended(int row);
    void rowAppended();
    void rowAboutToBeRemoved(int row);
    void rowRemoved();
    void rowsChanged(int first, int last);
    // Rows first to last were appended during a batch; they are in the table already.
    void rowsAppended(int first, int last);
    // The table is going away, its rows still there: nothing may reach it after this.
    void aboutToBeDestroyed();

private:
    struct Key
    {
        QString address;
        quint16 port = 0;
        friend bool operator==(const Key&, const Key&) = default;
        friend size_t qHash(const Key& key, size_t seed = 0) noexcept
        {
            return qHashMulti(seed, key.address, key.port);
        }
    };

    ZoneRecord& mutableAt(int row) { return m_rows[static_cast<std::size_t>(row)]; }
    void changed(int first, int last);
    void rebuildIndex() const;

    std::vector<ZoneRecord> m_rows;
    int m_onlineCount = 0;
    int m_resetDepth = 0;
    int m_batchDepth = 0;
    int m_batchRows = 0; // rows when the batch began; rows past it are announced as appended
    std::vector<bool> m_batchChanged;
    mutable QHash<Key, int> m_index;
    mutable bool m_indexValid = true;
};

} // namespace zonarium
