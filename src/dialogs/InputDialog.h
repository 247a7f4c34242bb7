#pragma once

#include "core/Twips.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zonarium {

// How the input box shows and takes its text.
struct InputOptions
{
    // Its first character masks the text; empty shows the text itself.
    QString passwordChar;
    // The text can be read and copied but not changed.
    bool readOnly = false;
};

// The one-line prompt: a message, a text box, OK and Cancel. Its layout is kept in twips and
// converted to pixels only when applied to the widgets.
class InputDialog final : public QDialog
{
    Q_OBJECT

public:
    using TwipsBox = TwipsRect;

    explicit InputDialog(QWidget* parent = nullptr);

    // Asks for one line of text in a fresh modal dialog captioned title. A carriage return in
    // message breaks the line. Returns the typed text after OK; nothing after Cancel, Esc or a
    // close.
    static std::optional<QString> getText(QWidget* parent, const QString& title,
                                          const QString& message, const QString& text,
                                          const InputOptions& options = {});

    // The layout as it stands, in twips; the outer size includes the frame.
    TwipsBox messageLabelTwips() const { return m_messageLabelBox; }
    TwipsBox inputEditTwips() const { return m_inputEditBox; }
    int widthTwips() const { return FormWidth; }
    int heightTwips() const { return m_heightTwips; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    static constexpr int FormWidth = 4545;
    static constexpr int LabelWidth = 3000;
    static constexpr int OneLineLabelHeight = 195;
    static constexpr int LowestInputTop = 1080;

    // Shows the message (CR LF or a lone CR breaks the line) and sizes the label to it.
    void setMessage(const QString& message);
    void setPasswordChar(const QString& passwordChar);
    // Runs on every activation: selects the text and fits the text box and the dialog's
    // height below the message. Safe to run more than once.
    void focusInput();
    void applyOuterSize();

    QLabel* m_messageLabel = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QLineEdit* m_inputEdit = nullptr;

    TwipsBox m_messageLabelBox{120, 120, LabelWidth, OneLineLabelHeight};
    TwipsBox m_inputEditBox{110, LowestInputTop, 4330, 300};
    int m_heightTwips = 0;
};

} // namespace zonarium
