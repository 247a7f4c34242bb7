#pragma once

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace zonarium {

// How the input box shows and takes its text.
struct InputOptions
{
    // Its first character masks the text; empty shows the text itself.
    QString passwordChar;
    // The text can be read and copied but not changed.
    bool readOnly = false;
};

// The one-line prompt: a message, a text box (or a number box), OK and Cancel, laid out to fit
// whatever the message and the font.
class InputDialog final : public QDialog
{
    Q_OBJECT

public:
    enum class Entry
    {
        Text,
        WholeNumber
    };

    explicit InputDialog(QWidget* parent = nullptr, Entry entry = Entry::Text);

    // Asks for one line of text in a fresh modal dialog captioned title. A carriage return in
    // message breaks the line. Returns the typed text after OK; nothing after Cancel, Esc or a
    // close.
    static std::optional<QString> getText(QWidget* parent, const QString& title,
                                          const QString& message, const QString& text,
                                          const InputOptions& options = {});
    // The same with a number box that takes only whole numbers from minimum to maximum.
    // After OK returns what the box holds, as text: empty when the player cleared it.
    static std::optional<QString> getWholeNumber(QWidget* parent, const QString& title,
                                                 const QString& message, int value, int minimum,
                                                 int maximum);

public Q_SLOTS:
    void accept() override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Shows the message (CR LF or a lone CR breaks the line).
    void setMessage(const QString& message);
    void setPasswordChar(const QString& passwordChar);
    // Runs on every activation: selects the entry's text. Safe to run more than once.
    void focusInput();

    QLabel* m_messageLabel = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    // One of the two, as the entry asks.
    QLineEdit* m_inputEdit = nullptr;
    QSpinBox* m_numberBox = nullptr;
    QString m_acceptedNumber;
};

} // namespace zonarium
