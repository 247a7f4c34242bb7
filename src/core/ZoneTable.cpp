/*
 * Keeps the zone rows in a vector, with a lazily built hash from address and port to row number,
 * and tells listeners of changes. Edits of shown fields go through changed(), which emits at once,
 * marks a flag while a batch is open, or stays silent inside a reset. Resets and batches are depth
 * counters, so calls nest and must be paired. Whatever moves rows or alters an address or port
 * marks the index stale, and the next findZone rebuilds it.
 */
#include "core/ZoneTable.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zonarium {

QString shownPlayerCount(const PlayerCount& players)
{
    return u' ' + players.text();
}

QString zoneLine(const ZoneRecord& zone)
{
    return shownPlayerCount(zone.players) + u'\t' + zone.name;
}

QString commentPaneText(const ZoneRecord& zone)
{
    QString text = zone.description;
    if (!text.isEmpty()) {
        text += u' ';
    }
    return text + u'[' + zone.address + u':' + QString::number(zone.port) + u']';
}

bool zoneMatches(const ZoneRecord& zone, QStringView text)
{
    return zone.name.contains(text, Qt::CaseInsensitive) ||
           zone.description.contains(text, Qt::CaseInsensitive);
}

ZoneTable::~ZoneTable()
{
    // Emitted here because QObject's own destroyed signal comes only after m_rows is gone.
    Q_EMIT aboutToBeDestroyed();
}

std::optional<int> ZoneTable::findZone(const QString& address, quint16 port) const
{
    // The index is mutable, so this const lookup can rebuild it on demand; several edits in a row
    // cost one rebuild.
    if (!m_indexValid) {
        rebuildIndex();
    }
    const auto found = m_index.constFind(Key{address, port});
    if (found == m_index.cend()) {
        return std::nullopt;
    }
    return *found;
}

void ZoneTable::rebuildIndex() const
{
    m_index.clear();
    m_index.reserve(static_cast<qsizetype>(m_rows.size()));
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        // The first row of a pair wins, as a search from the top would find it.
        Key key{m_rows[i].address, m_rows[i].port};
        if (!m_index.contains(key)) {
            m_index.insert(std::move(key), static_cast<int>(i));
        }
    }
    m_indexValid = true;
}

std::optional<int> ZoneTable::append(ZoneRecord zone)
{
    if (isFull()) {
        return std::nullopt;
    }
    const int row = count();
    const bool tell = m_resetDepth == 0 && m_batchDepth == 0;
    if (tell) {
        Q_EMIT rowAboutToBeAppended(row);
    }
    // The key copies the address before zone is moved away below. A pair already indexed keeps its
    // earlier row, and a stale index is left for findZone.
    if (m_indexValid) {
        Key key{zone.address, zone.port};
        if (!m_index.contains(key)) {
            m_index.insert(std::move(key), row);
        }
    }
    m_rows.push_back(std::move(zone));
    if (tell) {
        Q_EMIT rowAppended();
    }
    return row;
}

void ZoneTable::removeRow(int row)
{
    if (m_resetDepth == 0) {
        Q_EMIT rowAboutToBeRemoved(row);
    }
    m_rows.erase(m_rows.begin() + row);
    // Rows after the removed one move up by one, so their indexed numbers no longer hold.
    m_indexValid = false;
    if (m_resetDepth == 0) {
        Q_EMIT rowRemoved();
    }
}

void ZoneTable::removeRows(std::vector<int> rows)
{
    if (rows.empty()) {
        return;
    }
    // The pass below walks both sequences in step, which needs ascending order. Removing {3, 1, 1}
    // from five rows moves rows 0, 2 and 4 to places 0, 1 and 2, then cuts the size to 3.
    std::sort(rows.begin(), rows.end());
    beginReset();
    // One pass that keeps the order of the rows left, however many go.
    std::size_t next = 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const int row = static_cast<int>(i);
        // Steps over duplicates of a row already dropped.
        while (next < rows.size() && rows[next] < row) {
            ++next;
        }
        if (next < rows.size() && rows[next] == row) {
            continue;
        }
        // Until the first removal a row is already in its place, and must not be moved onto
        // itself.
        if (kept != i) {
            m_rows[kept] = std::move(m_rows[i]);
        }
        ++kept;
    }
    m_rows.resize(kept);
    m_indexValid = false;
    endReset();
}

void ZoneTable::swapRows(int a, int b)
{
    std::swap(mutableAt(a), mutableAt(b));
    m_indexValid = false;
    changed(std::min(a, b), std::max(a, b));
}

void ZoneTable::clear()
{
    beginReset();
    m_rows.clear();
    m_onlineCount = 0;
    // Rows appended to an empty table are indexed when it is first searched: a load of
    // thousands of rows then pays for one rebuild, not one insert per row.
    m_index.clear();
    m_indexValid = false;
    endReset();
}

void ZoneTable::setRecord(int row, const ZoneRecord& zone)
{
    mutableAt(row) = zone;
    m_indexValid = false;
    changed(row, row);
}

void ZoneTable::setAddress(int row, const QString& address)
{
    if (mutableAt(row).address != address) {
        mutableAt(row).address = address;
        m_indexValid = false;
        changed(row, row);
    }
}

void ZoneTable::setPort(int row, quint16 port)
{
    if (mutableAt(row).port != port) {
        mutableAt(row).port = port;
        m_indexValid = false;
        changed(row, row);
    }
}

void ZoneTable::setName(int row, const QString& name)
{
    // An equal value raises no signal. The index stays valid, since a name is not part of its key.
    if (mutableAt(row).name != name) {
        mutableAt(row).name = name;
        changed(row, row);
    }
}

void ZoneTable::setDescription(int row, const QString& description)
{
    if (mutableAt(row).description != description) {
        mutableAt(row).description = description;
        changed(row, row);
    }
}

void ZoneTable::setPlayers(int row, const PlayerCount& players)
{
    if (mutableAt(row).players != players) {
        mutableAt(row).players = players;
        changed(row, row);
    }
}

void ZoneTable::setSeen(int row, bool seen)
{
    // Not shown anywhere: a view has nothing to redraw.
    mutableAt(row).seen = seen;
}

void ZoneTable::beginReset()
{
    // Only the outermost call signals, so clear() and removeRows() can run inside a caller's
    // reset.
    if (m_resetDepth++ == 0) {
        Q_EMIT zonesAboutToBeReset();
    }
}

void ZoneTable::endReset()
{
    if (--m_resetDepth == 0) {
        Q_EMIT zonesReset();
    }
}

void ZoneTable::beginBatch()
{
    if (m_batchDepth++ == 0) {
        // The outermost batch fixes the boundary between rows that can be marked changed and rows
        // announced as appended.
        m_batchRows = count();
        m_batchChanged.assign(static_cast<std::size_t>(m_batchRows), false);
    }
}

void ZoneTable::endBatch()
{
    if (--m_batchDepth != 0) {
        return;
    }
    const int rows = std::min(m_batchRows, count());
    std::vector<bool> changedRows;
    changedRows.swap(m_batchChanged);
    // Inside a reset the marks are dropped, as zonesReset tells listeners to read everything
    // again.
    if (m_resetDepth != 0) {
        return;
    }
    // Joins neighbouring marks into runs. With 10 rows at the start, marks on 2, 3 and 7 and two
    // rows appended, listeners get rowsChanged(2, 3), rowsChanged(7, 7) and rowsAppended(10, 11).
    for (int row = 0; row < rows; ++row) {
        if (!changedRows[static_cast<std::size_t>(row)]) {
            continue;
        }
        const int first = row;
        while (row + 1 < rows && changedRows[static_cast<std::size_t>(row + 1)]) {
            ++row;
        }
        Q_EMIT rowsChanged(first, row);
    }
    if (count() > m_batchRows) {
        Q_EMIT rowsAppended(m_batchRows, count() - 1);
    }
}

void ZoneTable::changed(int first, int last)
{
    if (m_batchDepth > 0) {
        // Rows added during the batch have no flag; rowsAppended covers them with their final
        // contents.
        for (int row = first; row <= std::min(last, m_batchRows - 1); ++row) {
            m_batchChanged[static_cast<std::size_t>(row)] = true;
        }
        return;
    }
    if (m_resetDepth == 0) {
        Q_EMIT rowsChanged(first, last);
    }
}

} // namespace zonarium
