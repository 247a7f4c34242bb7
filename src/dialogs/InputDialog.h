#pragma once

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace zonarium {

class MessageBoxes;

// How the input box shows and takes its text.
struct InputOptions
{
    // Its first character masks the text; empty shows the text itself.
    QString passwordChar;
    // The text can be read and copied but not changed.
    bool readOnly = false;
};

// What the number box asks: its caption and message, the number it starts from, the range it
// takes, and what a warning says when OK leaves it without a number of that range.
struct WholeNumberQuestion
{
    QString title;
    QString message;
    int value = 0;
    int minimum = 0;
    int maximum = 0;
    QString refusal;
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
    // The same with a number box that takes only whole numbers of the question's range, and
    // returns the number after OK. The box can still be emptied: OK on an empty box closes
    // it, shows the question's refusal (a warning with OK) and returns nothing, as Cancel does.
    static std::optional<int> getWholeNumber(QWidget* parent, const WholeNumberQuestion& question,
                                             MessageBoxes& messageBoxes);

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
    // The number box's number when OK was pressed; none when it held none of its range.
    std::optional<int> m_acceptedNumber;
};

} // namespace zonarium
