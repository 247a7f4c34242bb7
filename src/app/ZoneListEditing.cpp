/*
 * Carries out removals and moves on the ZoneTable, then puts the list's selection and scroll
 * position right by row number. The bulk removals share one path: collect the rows, ask where a
 * question is due, and hand them to removeRowsKeepingView(), which deletes them together. The
 * table's online count isn't lowered by the removal itself, so each path lowers it by the number
 * of removed zones marked as seen. Every removal that takes place ends in zonesRemoved().
 */
#include "app/ZoneListEditing.h"

#include "app/ZoneFind.h"
#include "app/ZoneListView.h"
#include "core/ListedIn.h"
#include "core/ZoneTable.h"
#include "platform/MessageBoxes.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zonarium {

ZoneListEditing::ZoneListEditing(ZoneTable& zones, ZoneListView& list, const ZoneFind& find,
                                 MessageBoxes& messageBoxes, QWidget* window, QObject* parent)
    : QObject(parent), m_zones(zones), m_list(list), m_find(find), m_messageBoxes(messageBoxes),
      m_window(window)
{
}

void ZoneListEditing::removeSelected()
{
    if (const std::optional<int> selected = m_list.listIndex()) {
        removeAt(*selected);
    }
}

void ZoneListEditing::removeAt(int row)
{
    if (row < 0 || row >= m_zones.count()) {
        return;
    }
    // The mark has to be read while the row still exists; afterwards the same number means the
    // next zone.
    if (m_zones.at(row).seen) {
        m_zones.setOnlineCount(m_zones.onlineCount() - 1);
    }
    m_zones.removeRow(row);
    Q_EMIT zonesRemoved();
}

void ZoneListEditing::removeMatching()
{
    const std::optional<int> selected = m_list.listIndex();
    if (!selected) {
        return;
    }
    const int sel = *selected;
    const QString shownName = m_zones.at(sel).name;
    const QString name = shownName.toLower();
    std::vector<int> rows;
    for (int row = m_zones.count() - 1; row >= 0; --row) {
        // Whole names are compared without regard to case: "Alpha" matches "ALPHA" but not "Alpha
        // 2". The selected zone itself stays.
        if (row != sel && m_zones.at(row).name.toLower() == name) {
            rows.push_back(row);
        }
    }
    const auto count = static_cast<int>(rows.size());
    // A count of 0 ends it before confirm() is called, so no question appears when there is
    // nothing to remove.
    if (count == 0 ||
        !confirm(u"Remove "_s + QString::number(count) + (count == 1 ? u" zone"_s : u" zones"_s) +
                 u" named like \""_s + shownName + u"\"?"_s)) {
        return;
    }
    removeRowsKeepingView(std::move(rows));
}

void ZoneListEditing::removeOffline()
{
    std::vector<int> rows;
    for (int row = m_zones.count() - 1; row >= 0; --row) {
        if (!m_zones.at(row).seen) {
            rows.push_back(row);
        }
    }
    const auto count = static_cast<int>(rows.size());
    if (count == 0 || !confirm(u"Remove "_s + QString::number(count) +
                               (count == 1 ? u" offline zone?"_s : u" offline zones?"_s))) {
        return;
    }
    removeRowsKeepingView(std::move(rows));
}

void ZoneListEditing::removeHated(const QString& hateList)
{
    if (hateList.isEmpty()) {
        return; // nothing is listed in an empty text
    }
    const ListedInText hated(hateList);
    std::vector<int> rows;
    for (int row = m_zones.count() - 1; row >= 0; --row) {
        if (hated.contains(m_zones.at(row).name)) {
            rows.push_back(row);
        }
    }
    // When no name matched, the rows are empty and this returns without a signal.
    removeRowsKeepingView(std::move(rows));
}

void ZoneListEditing::moveUp()
{
    // No selection is treated as row 0, since neither can move up.
    const int k = m_list.listIndex().value_or(0);
    if (k == 0 || m_find.isFiltering()) {
        return;
    }
    m_zones.swapRows(k, k - 1);
    // The swap moves the zone, not the selection, so the selection is set to follow it.
    m_list.setListIndex(k - 1);
}

void ZoneListEditing::moveDown()
{
    const std::optional<int> selected = m_list.listIndex();
    // The last row has no neighbour below; in an empty table there is no selection to begin with.
    if (!selected || *selected >= m_zones.count() - 1 || m_find.isFiltering()) {
        return;
    }
    const int k = *selected;
    m_zones.swapRows(k, k + 1);
    m_list.setListIndex(k + 1);
}

bool ZoneListEditing::confirm(const QString& question)
{
    // No is the default: a removal can't be undone, and Enter must not remove by accident.
    return m_messageBoxes.show(m_window, {question, MsgButtons::YesNo, MsgIcon::Question, 1}) ==
           MsgResult::Yes;
}

void ZoneListEditing::removeRowsKeepingView(std::vector<int> rows)
{
    // The same result as removing the rows one by one from the bottom, in one pass: a
    // list of thousands of offline zones goes at once instead of row by row.
    if (rows.empty()) {
        return;
    }
    // Both helpers below search by halves and need ascending order; the callers collect from the
    // bottom up.
    std::sort(rows.begin(), rows.end());
    // Counts the removed rows above the given one, which is how far it moves up. With rows 2 and 5
    // going, row 6 has two above it and becomes row 4.
    const auto removedBefore = [&rows](int row) {
        return static_cast<int>(std::lower_bound(rows.begin(), rows.end(), row) - rows.begin());
    };
    const auto isRemoved = [&rows](int row) {
        return std::binary_search(rows.begin(), rows.end(), row);
    };
    // Selection and top line are read before the removal, as they are row numbers in the old
    // table.
    const std::optional<int> sel = m_list.listIndex();
    const int top = m_list.topIndex().value_or(0);
    int seenRemoved = 0;
    for (const int row : rows) {
        seenRemoved += m_zones.at(row).seen ? 1 : 0;
    }
    m_zones.removeRows(rows);
    m_zones.setOnlineCount(m_zones.onlineCount() - seenRemoved);
    // If the selected zone is itself removed, no other is chosen here.
    if (sel && !isRemoved(*sel)) {
        m_list.setListIndex(*sel - removedBefore(*sel));
    }
    // A top line that goes is replaced by the next one left: with rows 2 and 5 removed, a top of 5
    // becomes 4, where the old row 6 now stands.
    m_list.setTopIndex(std::max(0, top - removedBefore(top)));
    // Sent last, so those who listen find the count, selection and scroll position already
    // settled.
    Q_EMIT zonesRemoved();
}

} // namespace zonarium
