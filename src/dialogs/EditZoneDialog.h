#pragma once

#include "dialogs/EditZone.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace zonarium {

class ScrollPicture;

// The zone editor: a zone's name, description, address and port, with the index box and its
// two arrows to step through the list. "Update" stores the shown values into the table at
// once; OK hands them back to the caller.
class EditZoneDialog final : public QDialog
{
    Q_OBJECT

public:
    EditZoneDialog(ZoneTable& zones, MessageBoxes& messageBoxes, QWidget* parent = nullptr);

    // Shows this fresh editor modally with the given values; a position below 0 selects the
    // add mode, where there is no stepping. After OK returns the boxes' values, the position
    // being that of the zone shown at the end; nothing after Cancel, Esc or a close. Zones
    // stored with "Update" stay stored either way.
    std::optional<EditedZone> getZone(const EditedZone& initial);

Q_SIGNALS:
    // The index box or an arrow moved to the zone at position.
    void zoneShown(int position);
    // "Update" stored the shown values into the zone at position.
    void zoneStored(int position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setValues(const EditedZone& values);
    // The description as the box holds it; untouched, exactly the text it was given.
    QString commentText() const;
    // OK: closes the dialog as accepted unless the port box holds no storable port.
    void confirm();
    void storeShownZone();
    // Clamps the index box to a zone of the list and selects that zone in the main list.
    void validateIndex();
    // Loads the four boxes from the zone in the index box, dropping whatever was typed.
    void showZoneAtIndex();
    bool handleIndexKey(int key, Qt::KeyboardModifiers modifiers);
    void indexFocused();
    void indexLeft();
    void stepIndex(int delta);
    void setIndexValue(double value);
    // The port box's port; nothing, after telling the player, when the box holds none.
    std::optional<quint16> readPort();
    void layOut();

    ZoneTable& m_zones;
    MessageBoxes& m_messageBoxes;
    bool m_addMode = false;
    // The list position whose zone the boxes were last loaded from (-1 in the add mode).
    int m_shownPosition = -1;
    QString m_loadedComment;

    QLabel* m_zoneNameLabel = nullptr;
    QLineEdit* m_zoneNameEdit = nullptr;
    QPlainTextEdit* m_descriptionEdit = nullptr;
    QLabel* m_addressLabel = nullptr;
    QLineEdit* m_addressEdit = nullptr;
    QLabel* m_portLabel = nullptr;
    QSpinBox* m_portEdit = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    ScrollPicture* m_previousZoneButton = nullptr;
    QLabel* m_indexLabel = nullptr;
    QLineEdit* m_indexEdit = nullptr;
    ScrollPicture* m_nextZoneButton = nullptr;
    QPushButton* m_updateButton = nullptr;
};

} // namespace zonarium
