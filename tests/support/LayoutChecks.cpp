/*
 * Measures a live window and returns one readable line for each control that reaches past its
 * edges or is too narrow for its text. Both checks first bring the layout up to date, then walk
 * the same filtered list of child widgets. The font helper changes the application-wide font and
 * puts the saved one back when it is destroyed.
 */
#include "LayoutChecks.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QWidget>

namespace zonarium::test {

namespace {

// A widget without an object name goes by its class, so an unnamed label in a window named "main"
// reads "main/QLabel".
QString nameOf(const QWidget& widget)
{
    const QString name = widget.objectName().isEmpty() ? QString::fromLatin1(widget.metaObject()->className())
                                                       : widget.objectName();
    return widget.window()->objectName() + u'/' + name;
}

// Sizes read before this may be stale: activate() applies a pending layout at once, and
// processEvents() delivers the events that showing and resizing have posted.
void layOut(QWidget& window)
{
    if (!window.isVisible()) {
        window.show();
    }
    if (QLayout* layout = window.layout()) {
        layout->activate();
    }
    QApplication::processEvents();
}

// Controls inside a scroll area's viewport scroll; their place is not a fault.
bool scrolls(const QWidget& widget, const QWidget& window)
{
    // The walk starts at the parent, so a viewport does not count as scrolling in its own area,
    // and neither do the area's scroll bars; those are still checked.
    for (const QWidget* up = widget.parentWidget(); up != nullptr && up != &window; up = up->parentWidget()) {
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(up->parentWidget());
            area != nullptr && area->viewport() == up) {
            return true;
        }
    }
    return false;
}

QList<QWidget*> visibleControls(QWidget& window)
{
    QList<QWidget*> controls;
    for (QWidget* child : window.findChildren<QWidget*>()) {
        // A child that is a window of its own, such as a dialog, has no place in this one.
        // isVisibleTo() leaves out controls under a hidden parent, such as an unselected tab page.
        if (!child->isWindow() && child->isVisibleTo(&window) && !scrolls(*child, window)) {
            controls.append(child);
        }
    }
    return controls;
}

} // namespace

QStringList childrenOutside(QWidget& window)
{
    layOut(window);
    QStringList outside;
    for (QWidget* child : visibleControls(window)) {
        // A child's own position is relative to its direct parent, so it is mapped first: at x 10
        // in a panel at x 200 it lies at 210, and with a width of 100 it reaches past a window 300
        // wide.
        const QRect placed(child->mapTo(&window, QPoint(0, 0)), child->size());
        if (!window.rect().contains(placed)) {
            outside.append(QStringLiteral("%1 at (%2,%3 %4x%5) outside the window's %6x%7")
                               .arg(nameOf(*child))
                               .arg(placed.x())
                               .arg(placed.y())
                               .arg(placed.width())
                               .arg(placed.height())
                               .arg(window.width())
                               .arg(window.height()));
        }
    }
    return outside;
}

QStringList clippedTexts(QWidget& window)
{
    layOut(window);
    QStringList clipped;
    for (QWidget* child : visibleControls(window)) {
        int needed = 0;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(child)) {
            if (label->wordWrap() || label->text().isEmpty()) {
                continue;
            }
            text = label->text();
            needed = label->minimumSizeHint().width();
        } else if (auto* button = qobject_cast<QPushButton*>(child)) {
            if (button->text().isEmpty()) {
                continue;
            }
            // The style's size hint holds a minimum width for buttons; the text and its
            // margins are what must fit.
            text = button->text();
            QString shown = text;
            // The ampersand marks the shortcut key and is not drawn, so "&Save" is measured as
            // "Save".
            shown.remove(u'&');
            // The margin counts on both sides: a text 80 pixels wide with a margin of 4 needs 88.
            needed = button->fontMetrics().horizontalAdvance(shown) +
                     2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        } else if (qobject_cast<QCheckBox*>(child) || qobject_cast<QRadioButton*>(child)) {
            auto* button = static_cast<QAbstractButton*>(child);
            if (button->text().isEmpty()) {
                continue;
            }
            text = button->text();
            // The size hint also holds the indicator and the gap beside the text, which the text's
            // width alone would miss.
            needed = button->sizeHint().width();
        } else {
            continue;
        }
        if (child->width() < needed) {
            clipped.append(QStringLiteral("%1 \"%2\" is %3 wide, needs %4")
                               .arg(nameOf(*child), text)
                               .arg(child->width())
                               .arg(needed));
        }
    }
    return clipped;
}

// An empty list means both checks passed; a control that fails both is named twice.
QStringList layoutFaults(QWidget& window)
{
    return childrenOutside(window) + clippedTexts(window);
}

LargerFont::LargerFont(double factor) : m_saved(QApplication::font())
{
    QFont larger = m_saved;
    larger.setPointSizeF(m_saved.pointSizeF() * factor);
    QApplication::setFont(larger);
}

// Nested objects must end in reverse order of their making, as scopes do, or the font left behind
// is an enlarged one.
LargerFont::~LargerFont()
{
    QApplication::setFont(m_saved);
}

} // namespace zonarium::test
