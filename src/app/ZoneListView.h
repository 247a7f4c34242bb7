#pragma once

#include <QListView>

#include <optional>

namespace zonarium {

// The zone list box: single selection, counted from 0 in the zone table's rows even when a
// proxy model narrows what the box shows: a row it hides is never selected, and a top row it
// hides gives way to the next line shown. A right press selects the line under the pointer
// before Qt asks for the pop-up menu, so the menu acts on the line it was opened over; below
// the last line it keeps the selection. Double-click gives Qt's activated(); Enter is the
// list's own, as it launches even with no line selected.
class ZoneListView final : public QListView
{
    Q_OBJECT

public:
    explicit ZoneListView(QWidget* parent = nullptr);

    // The zone table's row of the selected line, if any.
    std::optional<int> listIndex() const;
    void setListIndex(int index, bool ensureVisible = true);
    // The zone table's row of the top line, if any line shows.
    std::optional<int> topIndex() const;
    void setTopIndex(int index);
    // The lines shown, and the zone table's row of a line of the box or at a point of the
    // viewport, if any.
    int lineCount() const;
    std::optional<int> listIndexAt(QPoint position) const;
    std::optional<int> listIndexOf(const QModelIndex& line) const;
    // The zone table's rows of the lines the viewport shows now, top first.
    QList<int> rowsInView() const;
    // Shown in the empty list's place, so an empty list says what to do; empty for none.
    void setEmptyHint(const QString& hint);
    QString emptyHint() const { return m_emptyHint; }

Q_SIGNALS:
    void enterPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int rowCount() const;
    // A row of the table as a line of the box (invalid when hidden), and back.
    QModelIndex lineOf(int index) const;
    // The first line shown at or after a row of the table, or the last line; -1 with none.
    int lineFrom(int index) const;

    // A top line asked for before the list was first shown, when it can't scroll yet.
    std::optional<int> m_pendingTop;
    QString m_emptyHint;
};

} // namespace zonarium
