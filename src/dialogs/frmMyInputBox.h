#pragma once

#include "core/Twips.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zonarium {

// The one-line prompt behind MyInputBox: a message, a text box, OK and Cancel. Its layout is
// kept in twips and converted to pixels only when applied to the widgets.
class frmMyInputBox final : public QDialog
{
    Q_OBJECT

public:
    using TwipsBox = TwipsRect;

    static constexpr int FormWidth = 4545;
    static constexpr int LabelWidth = 3000;
    static constexpr int OneLineLabelHeight = 195;
    static constexpr int LowestInputTop = 1080;

    explicit frmMyInputBox(QWidget* parent = nullptr);

    QLabel* lblMessage = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLineEdit* txtInput = nullptr;

    // The accepted marker: "1" once OK was pressed, empty otherwise.
    QString Tag;

    // Shows the message (CR LF or a lone CR breaks the line) and sizes the label to it.
    void setMessage(const QString& message);
    // Masks the text with passwordChar's first character; empty shows the text itself.
    void setPasswordChar(const QString& passwordChar);

    void cmdOK_Click();
    void cmdCancel_Click();
    // Runs on every activation: selects the text and fits the text box and the dialog's
    // height below the message. Safe to run more than once.
    void Form_Activate();

    TwipsBox lblMessageTwips() const { return m_lblMessage; }
    TwipsBox txtInputTwips() const { return m_txtInput; }
    // Outer size, frame included.
    int widthTwips() const { return FormWidth; }
    int heightTwips() const { return m_heightTwips; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyOuterSize();

    TwipsBox m_lblMessage{120, 120, LabelWidth, OneLineLabelHeight};
    TwipsBox m_txtInput{110, LowestInputTop, 4330, 300};
    int m_heightTwips = 0;
};

} // namespace zonarium
