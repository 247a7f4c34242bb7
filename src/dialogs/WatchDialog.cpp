/*
 * Builds a modal dialog that asks for a player count and turns the way it was closed into a
 * WatchAnswer. The static ask creates the dialog, runs it and reads the widgets once it ends. The
 * stop button ends it as accepted, just as a confirmed number does, so m_stop tells the two apart.
 */
#include "dialogs/WatchDialog.h"

#include "dialogs/DialogButtons.h"
#include "dialogs/DialogPlacement.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

// A message of this many average characters stands on one line.
constexpr int MessageCharacters = 38;

} // namespace

WatchDialog::WatchDialog(QWidget* parent, const QString& zoneName, std::optional<int> threshold,
                         int defaultThreshold, int minimum, int maximum)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"WatchDialog"_s);
    setWindowTitle(u"Watch Zone"_s);
    setModal(true);

    // A zone's name comes from a directory server: the label shows it as plain text.
    m_messageLabel = addMessageLabel(*this, MessageCharacters);
    m_messageLabel->setText(u"Notify me when %1 reaches this many players:"_s.arg(zoneName));

    m_thresholdBox = new QSpinBox(this);
    m_thresholdBox->setObjectName(u"thresholdBox"_s);
    // The range goes in before the value: a new spin box runs from 0 to 99 and clamps what it is
    // given, so a threshold of 150 set first would become 99.
    m_thresholdBox->setRange(minimum, maximum);
    m_thresholdBox->setValue(threshold.value_or(defaultThreshold));
    m_thresholdBox->setFocus();

    const OkCancelButtons buttons = addOkCancelButtons(*this);
    m_stopButton = new QPushButton(u"Stop Watching"_s, this);
    m_stopButton->setObjectName(u"stopButton"_s);
    keepCaptionWhole(*m_stopButton);
    // Shown for a zone not watched too, so the dialog keeps one shape.
    m_stopButton->setEnabled(threshold.has_value());
    // m_stop is set before accept ends the modal loop, because ask reads it once exec returns.
    connect(m_stopButton, &QPushButton::clicked, this, [this] {
        m_stop = true;
        accept();
    });

    auto* buttonColumn = new QVBoxLayout;
    buttonColumn->addWidget(buttons.ok);
    buttonColumn->addWidget(buttons.cancel);
    buttonColumn->addWidget(m_stopButton);
    buttonColumn->addStretch(1);
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_messageLabel, 0, 0);
    grid->addWidget(m_thresholdBox, 1, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addLayout(buttonColumn, 0, 1, 2, 1);
    grid->setColumnStretch(0, 1);
    // Spare height beside the button column goes to the lower row, which keeps the number box
    // right under the message.
    grid->setRowStretch(1, 1);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

std::optional<WatchAnswer> WatchDialog::ask(QWidget* parent, const QString& zoneName,
                                            std::optional<int> threshold, int defaultThreshold,
                                            int minimum, int maximum)
{
    WatchDialog dialog(parent, zoneName, threshold, defaultThreshold, minimum, maximum);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // The number box plays no part in this answer, which carries a threshold of 0.
    if (dialog.m_stop) {
        return WatchAnswer{WatchAnswer::Choice::StopWatching, 0};
    }
    // A box left half-typed still holds its last valid number.
    dialog.m_thresholdBox->interpretText();
    return WatchAnswer{WatchAnswer::Choice::Watch, dialog.m_thresholdBox->value()};
}

void WatchDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_thresholdBox->selectAll();
    // A spontaneous show comes from the window system, as when a minimised window is restored; the
    // dialog then stays where the user left it.
    if (!event->spontaneous()) {
        centreOnScreen(*this);
    }
}

} // namespace zonarium
