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
class frmMyFontBox final : public QDialog
{
    Q_OBJECT

public:
    static constexpr int FormWidth = 6630;
    static constexpr int FormHeight = 3255;

    explicit frmMyFontBox(QWidget* parent = nullptr);

    QLabel* L1 = nullptr;
    QComboBox* cmbFontName = nullptr;
    QLabel* L2 = nullptr;
    QComboBox* cmbFontSize = nullptr;
    QCheckBox* chkFontBold = nullptr;
    QCheckBox* chkFontItalic = nullptr;
    QCheckBox* chkFontUnderline = nullptr;
    QCheckBox* chkFontStrikeThru = nullptr;
    QGroupBox* F1 = nullptr;
    QLabel* lblFontSample = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The accepted marker: "1" once OK was pressed, empty otherwise.
    QString Tag;

    // Copies the name, size and styles to the sample; a name or size that cannot be used
    // leaves that part of the sample as it was.
    void UpdateFontSample();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace zonarium
