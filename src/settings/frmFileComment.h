#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace zonarium {

// A free note about the settings file. Modeless and without a close box: the check mark
// stores the text and closes, the cross closes without storing.
class frmFileComment final : public QWidget
{
    Q_OBJECT

public:
    // comment is the program's FileComment, read when the window opens and written by OK.
    frmFileComment(QString& comment, QWidget* parent);

    QPushButton* chkOK = nullptr;
    QPushButton* chkClose = nullptr;
    QPlainTextEdit* txtFileComment = nullptr;

    void chkOK_Click();
    void chkClose_Click();
    // Keeps the comment within what the settings file reads back.
    void capText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString& m_comment;
};

} // namespace zonarium
