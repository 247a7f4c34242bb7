#include "app/FileCommentWindow.h"

#include "core/Twips.h"
#include "settings/ProfileText.h"
#include "settings/SettingsValues.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

QPushButton* glyphButton(const QString& glyph, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(glyph, parent);
    button->setObjectName(name);
    QFont font = button->font();
    font.setPointSizeF(14.25);
    button->setFont(font);
    return button;
}

bool isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

FileCommentWindow::FileCommentWindow(QString& comment, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_comment(comment)
{
    setObjectName(u"frmFileComment"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"File Comment"_s);

    // Check mark and cross, from a font every desktop has.
    chkOK = glyphButton(QString(QChar(0x2714)), u"chkOK"_s, this);
    chkOK->setGeometry(ToPixels(TwipsRect{60, 75, 390, 360}));
    chkClose = glyphButton(QString(QChar(0x2718)), u"chkClose"_s, this);
    chkClose->setGeometry(ToPixels(TwipsRect{450, 75, 390, 360}));
    txtFileComment = new QPlainTextEdit(this);
    txtFileComment->setObjectName(u"txtFileComment"_s);
    txtFileComment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtFileComment->move(ToPixels(60), ToPixels(510));
    connect(txtFileComment, &QPlainTextEdit::textChanged, this, &FileCommentWindow::capText);
    txtFileComment->setPlainText(FileCommentToText(m_comment));

    for (QWidget* widget : {static_cast<QWidget*>(chkOK), static_cast<QWidget*>(chkClose),
                            static_cast<QWidget*>(txtFileComment)}) {
        widget->installEventFilter(this);
    }
    connect(chkOK, &QPushButton::clicked, this, &FileCommentWindow::chkOK_Click);
    connect(chkClose, &QPushButton::clicked, this, &FileCommentWindow::chkClose_Click);

    resize(ToPixels(5430), ToPixels(2610));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->geometry().center() - rect().center());
    }
}

void FileCommentWindow::chkOK_Click()
{
    m_comment = TextToFileComment(txtFileComment->toPlainText());
    close();
}

void FileCommentWindow::capText()
{
    // Each line break is one þ in the file, as each is one character here, and a read gives
    // at most 1023 characters: a longer comment would come back cut at the next start.
    const qsizetype excess = txtFileComment->toPlainText().size() - profile::MaxValueLength;
    if (excess <= 0) {
        return;
    }
    // What was just typed or pasted ends at the cursor and is what goes; a text set from
    // outside leaves the cursor at its start and loses its end.
    QTextCursor cursor = txtFileComment->textCursor();
    const int end = cursor.position() >= excess
                        ? cursor.position()
                        : static_cast<int>(profile::MaxValueLength + excess);
    cursor.setPosition(end - static_cast<int>(excess));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void FileCommentWindow::chkClose_Click()
{
    close();
}

bool FileCommentWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool escape = key->key() == Qt::Key_Escape;
    if (watched == chkOK && (isEnter(key) || escape)) {
        escape ? chkClose->click() : chkOK->click();
        return true;
    }
    if (watched == chkClose && (isEnter(key) || escape)) {
        chkClose->click();
        return true;
    }
    if (watched == txtFileComment) {
        if (escape) {
            chkClose->click();
            return true;
        }
        if (isEnter(key) && key->modifiers() == Qt::AltModifier) {
            chkOK->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FileCommentWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Fill the window below the buttons, 60 twips from the right and bottom edges; a size
    // the box can't take (a tiny window) is left as it was.
    const int boxWidth = ToTwips(width()) - 60 - 60;
    const int boxHeight = ToTwips(height()) - 510 - 60;
    if (boxWidth > 0 && boxHeight > 0) {
        txtFileComment->resize(ToPixels(boxWidth), ToPixels(boxHeight));
    }
}

} // namespace zonarium
