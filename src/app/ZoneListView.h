#pragma once

#include <QListView>

namespace zonarium {

// The zone list box: single selection, a selected index of -1 when no line is selected,
// and the mouse and key events the main window reacts to. A right click selects the line
// under the pointer, so the pop-up menu acts on the line it was opened over; below the last
// line it keeps the selection. Indexes are rows of the zone table even when a proxy model
// narrows what the box shows: a row it hides is never selected, and a top row it hides gives
// way to the next line shown.
class ZoneListView final : public QListView
{
    Q_OBJECT

public:
    explicit ZoneListView(QWidget* parent = nullptr);

    int listIndex() const;
    void setListIndex(int index, bool ensureVisible = true);
    int topIndex() const;
    void setTopIndex(int index);
    // The lines shown, and the zone table's row of the line at a point of the viewport
    // (-1 for none).
    int lineCount() const;
    int listIndexAt(QPoint position) const;
    // The zone table's rows of the lines the viewport shows now, top first.
    QList<int> rowsInView() const;
    // Shown in the empty list's place, so an empty list says what to do; empty for none.
    void setEmptyHint(const QString& hint);
    QString emptyHint() const { return m_emptyHint; }

Q_SIGNALS:
    void leftMouseDown();
    void leftMouseMove();
    // Where the right button was released, in the list's own pixels (frame included).
    void rightMouseUp(QPoint position);
    void enterPressed();
    // Where the double-click happened, in the viewport's pixels.
    void leftDoubleClick(QPoint position);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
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
    int listIndexOf(const QModelIndex& line) const;
    // The first line shown at or after a row of the table, or the last line; -1 with none.
    int lineFrom(int index) const;

    // A top line asked for before the list was first shown, when it can't scroll yet.
    int m_pendingTop = -1;
    QString m_emptyHint;
};

} // namespace zonarium
