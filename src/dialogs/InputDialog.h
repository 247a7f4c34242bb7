#pragma once

#include "core/Twips.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zonarium {

// The one-line prompt behind MyInputBox: a message, a text box, OK and Cancel. Its layout is
// kept in twips and converted to pixels only when applied to the widgets.
class InputDialog final : public QDialog
{
    Q_OBJECT

public:
    using TwipsBox = TwipsRect;

    static constexpr int FormWidth = 4545;
    static constexpr int LabelWidth = 3000;
    static constexpr int OneLineLabelHeight = 195;
    static constexpr int LowestInputTop = 1080;

    explicit InputDialog(QWidget* parent = nullptr);

    QLabel* m_messageLabel = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QLineEdit* m_inputEdit = nullptr;

    // The accepted marker: "1" once OK was pressed, empty otherwise.
    QString Tag;

    // Shows the message (CR LF or a lone CR breaks the line) and sizes the label to it.
    void setMessage(const QString& message);
    // Masks the text with passwordChar's first character; empty shows the text itself.
    void setPasswordChar(const QString& passwordChar);

    void confirm();
    void cancel();
    // Runs on every activation: selects the text and fits the text box and the dialog's
    // height below the message. Safe to run more than once.
    void focusInput();

    TwipsBox messageLabelTwips() const { return m_lblMessage; }
    TwipsBox inputEditTwips() const { return m_txtInput; }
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
