#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace zonarium {

// The font dialog behind MyFontBox: a font name and size, four styles and a sample that shows
// them. The sample follows what is picked or ticked, never what is typed.
class ListFontDialog final : public QDialog
{
    Q_OBJECT

public:
    static constexpr int FormWidth = 6630;
    static constexpr int FormHeight = 3255;

    explicit ListFontDialog(QWidget* parent = nullptr);

    QLabel* L1 = nullptr;
    QComboBox* m_fontNameBox = nullptr;
    QLabel* L2 = nullptr;
    QComboBox* m_fontSizeBox = nullptr;
    QCheckBox* m_boldBox = nullptr;
    QCheckBox* m_italicBox = nullptr;
    QCheckBox* m_underlineBox = nullptr;
    QCheckBox* m_strikeOutBox = nullptr;
    QGroupBox* F1 = nullptr;
    QLabel* m_sampleLabel = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;

    // The accepted marker: "1" once OK was pressed, empty otherwise.
    QString Tag;

    // Copies the name, size and styles to the sample; a name or size that cannot be used
    // leaves that part of the sample as it was.
    void UpdateFontSample();
    void confirm();
    void cancel();

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace zonarium
