#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zonarium {

// What the two per-zone list windows share: the zone list over a table of rows 0 to a last
// row, the zone-name box with its key table, the delete toggle and Close. Each window supplies
// its row table and the pick-list boxes above the zone name. The window edits the table in
// place: every change goes straight into the selected row.
class ZoneListWindow : public QDialog
{
    Q_OBJECT

public:
    using StatusLine = std::function<void(const QString&)>;
    using Beep = std::function<void()>;

protected:
    ZoneListWindow(const QString& caption, StatusLine status, Beep beep, QWidget* parent);
    ~ZoneListWindow() override;
    // A window destroyed while shown (its owner going first) hides as it goes, and a box that
    // loses the focus then signals; no handler of a window half destroyed may run. Each
    // window's destructor calls this first.
    void disconnectControls();

    // The row table: rows 0 to lastRow() (-1 when a settings file left it empty).
    virtual int lastRow() const = 0;
    virtual QString zoneNameOf(int row) const = 0;
    virtual void setZoneNameOf(int row, const QString& zoneName) = 0;
    // Appends a row with empty texts; false when the table is full.
    virtual bool appendBlankRow() = 0;
    // Moves the rows above it down by one and lowers the last row.
    virtual void removeRow(int row) = 0;
    virtual QString tableFullText() const = 0;
    // The window's own boxes: show the row in them, refill their lists, take the focus.
    virtual void showRowInPickBoxes(int row) = 0;
    virtual void loadPickLists() = 0;
    virtual QWidget* firstPickBox() const = 0;

    // Where each window lays out its pick boxes, above the zone name; and the zone name's
    // caption line, which may take a control at its right.
    QGridLayout* pickGrid() const { return m_pickGrid; }
    QHBoxLayout* zoneNameCaptionRow() const { return m_zoneNameCaptionRow; }
    // The width of that many average characters of the window's font.
    int characters(int count) const;

    // Tab goes from the last pick box to the zone name, then to the zone list.
    void setTabOrderAfter(QWidget* lastPickBox);
    std::optional<int> selectedRow() const;
    // Shows the selected row in every box.
    void showSelectedRow();
    void report(const QString& line) const;
    void beep() const;

    // A pick list is an editable drop-down that completes nothing and inserts nothing itself.
    static void setUpPickList(QComboBox* box);
    // Refills the list; the box keeps its text and no change handling runs.
    void reloadPickList(QComboBox* box, const QStringList& items);
    void removePickItem(QComboBox* box, int item);
    // Shows the text with the caret after it.
    static void showText(QComboBox* box, const QString& text);
    // Selects the item from code and puts its text in the box.
    static void selectItem(QComboBox* box, int item);
    // Whether the box shows another item than the given one (or a typed text).
    static bool showsOtherItem(const QComboBox* box, int item);
    // Change handlers of the pick boxes stay still while their lists are refilled.
    bool pickListsChanging() const { return m_pickListsChanging; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Both pick lists are reloaded, then the zone list; the selected line survives.
    void reloadLists();
    void loadZoneList();
    // Selects the line, or the nearest one there is; an empty list gets a blank row first.
    void selectNearestLine(int line);
    // A blank row at the end of the table and its line; false when the table is full.
    bool addBlankLine();
    // A named last row, once selected, gets a blank row after it to type the next zone into.
    void keepTrailingBlankLine();
    // Row 0 stays: removing it only beeps.
    void removeZone(int row);
    void updateDeleteButton();
    void rowSelected();
    void focusFirstPickBox();
    void zoneNameEdited();
    // Moves the selection as the key says; true when the key is still for the box.
    bool handleZoneNameKey(int keyCode, Qt::KeyboardModifiers modifiers);
    void deleteSelectedRow();

    QLineEdit* m_zoneNameEdit = nullptr;
    QListWidget* m_zoneList = nullptr;
    QPushButton* m_deleteRowButton = nullptr;
    QGridLayout* m_pickGrid = nullptr;
    QHBoxLayout* m_zoneNameCaptionRow = nullptr;
    StatusLine m_status;
    Beep m_beep;
    bool m_pickListsChanging = false;
    bool m_shown = false;
};

} // namespace zonarium
