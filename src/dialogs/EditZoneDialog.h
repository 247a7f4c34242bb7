#pragma once

#include "core/Twips.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zonarium {

class MessageBoxes;
class ScrollPicture;
class ZoneEditorView;
class ZoneTable;

// The zone editor behind EditZone: a zone's name, description, address and port, with the
// index box and its two arrows to step through the list. "Update" stores the shown values
// into the table at once; OK hands them back to the caller.
class EditZoneDialog final : public QDialog
{
    Q_OBJECT

public:
    static constexpr int FormWidth = 5160;
    static constexpr int FormHeight = 2625;

    EditZoneDialog(ZoneTable& zones, MessageBoxes& messageBoxes, ZoneEditorView& view,
                QWidget* parent = nullptr);

    QLabel* m_zoneNameLabel = nullptr;
    QLineEdit* m_zoneNameEdit = nullptr;
    QPlainTextEdit* m_descriptionEdit = nullptr;
    QLabel* m_addressLabel = nullptr;
    QLineEdit* m_addressEdit = nullptr;
    QLabel* m_portLabel = nullptr;
    QLineEdit* m_portEdit = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    ScrollPicture* m_previousZoneButton = nullptr;
    QLineEdit* m_indexEdit = nullptr;
    ScrollPicture* m_nextZoneButton = nullptr;
    QPushButton* m_updateButton = nullptr;

    // The accepted marker: "1" once OK was pressed, empty otherwise.
    QString Tag;

    // Fills the boxes; position below 0 selects the add mode, where there is no stepping.
    void setValues(const QString& name, const QString& comment, const QString& address, double port,
                   int position);
    bool isAddMode() const { return m_addMode; }
    // The description as the box holds it; untouched, exactly the text it was given.
    QString commentText() const;
    // The list position whose zone the boxes were last loaded from (-1 in the add mode).
    int shownPosition() const { return m_shownPosition; }

    void confirm();
    void cancel();
    void storeShownZone();
    // Clamps the index box to a zone of the list and selects that zone in the main list.
    void validateIndex();
    // Loads the four boxes from the zone in the index box, dropping whatever was typed.
    void showZoneAtIndex();

    static TwipsRect layoutOf(const QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool handleIndexKey(int key, Qt::KeyboardModifiers modifiers);
    void indexFocused();
    void indexLeft();
    void stepIndex(int delta);
    void setIndexValue(double value);
    // The port box read as a storable port; false, after telling the player, when it is not.
    bool readPort(quint16& port);
    void place(QWidget* control, const TwipsRect& box);
    void applyOuterSize();

    ZoneTable& m_zones;
    MessageBoxes& m_messageBoxes;
    ZoneEditorView& m_view;
    bool m_addMode = false;
    int m_shownPosition = -1;
    QString m_loadedComment;
};

} // namespace zonarium
