#include "app/FileCommentWindow.h"

#include "core/Twips.h"
#include "settings/ProfileText.h"
#include "settings/SettingsValues.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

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
    // A small square around its glyph, not a wide text button.
    const QFontMetrics metrics(font);
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    button->setFixedSize(metrics.horizontalAdvance(glyph) + 2 * margin,
                         std::max(button->sizeHint().height(), metrics.height() + margin));
    return button;
}

bool isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

FileCommentWindow::FileCommentWindow(const QString& comment, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(u"FileCommentWindow"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"File Comment"_s);

    // Check mark and cross, from a font every desktop has.
    m_okButton = glyphButton(QString(QChar(0x2714)), u"okButton"_s, this);
    m_closeButton = glyphButton(QString(QChar(0x2718)), u"closeButton"_s, this);
    m_commentEdit = new QPlainTextEdit(this);
    m_commentEdit->setObjectName(u"commentEdit"_s);
    m_commentEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(m_commentEdit, &QPlainTextEdit::textChanged, this, &FileCommentWindow::capText);
    m_commentEdit->setPlainText(fileCommentToText(comment));

    for (QWidget* widget : {static_cast<QWidget*>(m_okButton), static_cast<QWidget*>(m_closeButton),
                            static_cast<QWidget*>(m_commentEdit)}) {
        widget->installEventFilter(this);
    }
    m_okButton->setToolTip(u"Store the comment (Alt+Enter)"_s);
    m_closeButton->setToolTip(u"Close without storing (Esc)"_s);
    setTabOrder(m_commentEdit, m_okButton);
    setTabOrder(m_okButton, m_closeButton);
    connect(m_okButton, &QPushButton::clicked, this, &FileCommentWindow::storeComment);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);

    // The two buttons side by side over the comment, which takes whatever room the window has.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_closeButton);
    buttons->addStretch(1);
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(4, 4, 4, 4);
    whole->addLayout(buttons);
    whole->addWidget(m_commentEdit, 1);

    resize(toPixels(5430), toPixels(2610));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->geometry().center() - rect().center());
    }
}

void FileCommentWindow::storeComment()
{
    Q_EMIT commentStored(textToFileComment(m_commentEdit->toPlainText()));
    close();
}

void FileCommentWindow::capText()
{
    // Each line break is one þ in the file, as each is one character here, and a read gives
    // at most 1023 characters: a longer comment would come back cut at the next start.
    const qsizetype excess = m_commentEdit->toPlainText().size() - profile::MaxValueLength;
    if (excess <= 0) {
        return;
    }
    // What was just typed or pasted ends at the cursor and is what goes; a text set from
    // outside leaves the cursor at its start and loses its end.
    QTextCursor cursor = m_commentEdit->textCursor();
    const int end = cursor.position() >= excess
                        ? cursor.position()
                        : static_cast<int>(profile::MaxValueLength + excess);
    cursor.setPosition(end - static_cast<int>(excess));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

bool FileCommentWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool escape = key->key() == Qt::Key_Escape;
    if (watched == m_okButton && (isEnter(key) || escape)) {
        escape ? m_closeButton->click() : m_okButton->click();
        return true;
    }
    if (watched == m_closeButton && (isEnter(key) || escape)) {
        m_closeButton->click();
        return true;
    }
    if (watched == m_commentEdit) {
        if (escape) {
            m_closeButton->click();
            return true;
        }
        if (isEnter(key) && key->modifiers() == Qt::AltModifier) {
            m_okButton->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FileCommentWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Typing goes into the comment at once; on a button, Enter would close the window.
    m_commentEdit->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace zonarium
