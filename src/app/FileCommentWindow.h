#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace zonarium {

// A free note about the settings file. Modeless and without a close box: the check mark
// hands the text back and closes, the cross closes without it.
class FileCommentWindow final : public QWidget
{
    Q_OBJECT

public:
    // comment is the program's FileComment as the settings file keeps it.
    FileCommentWindow(const QString& comment, QWidget* parent);

Q_SIGNALS:
    // The check mark was pressed: the text, as the settings file keeps it.
    void commentStored(const QString& comment);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void storeComment();
    // Keeps the comment within what the settings file reads back.
    void capText();

    // Controls, also by these object names.
    QPushButton* m_okButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QPlainTextEdit* m_commentEdit = nullptr;
};

} // namespace zonarium
