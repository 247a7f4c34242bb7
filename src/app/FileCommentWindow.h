#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace zonarium {

// A free note about the settings file. Modeless and without a close box: the check mark
// stores the text and closes, the cross closes without storing.
class FileCommentWindow final : public QWidget
{
    Q_OBJECT

public:
    // comment is the program's FileComment, read when the window opens and written by OK.
    FileCommentWindow(QString& comment, QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void storeComment();
    void closeWithoutStoring();
    // Keeps the comment within what the settings file reads back.
    void capText();

    // Controls, also by these object names.
    QPushButton* m_okButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QPlainTextEdit* m_commentEdit = nullptr;
    QString& m_comment;
};

} // namespace zonarium
