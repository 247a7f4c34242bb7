/*
 * Copies the list widget's font and colours into a WindowSettings and back, with dialogs changing
 * a value in between. The widget itself holds the look and no second copy is kept here. Each
 * choice therefore reads the present look, lets one dialog alter its part and applies the whole
 * again. The back colour is the palette's Base and the text colour its Text.
 */
#include "app/ZoneListLook.h"

#include "appearance/ColorPaletteDialog.h"
#include "appearance/ListFontDialog.h"
#include "core/ColorValue.h"
#include "settings/AppSettings.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

namespace zonarium {

namespace {

ListColors listColorsOf(const WindowSettings& look)
{
    return {static_cast<ColorValue>(look.foreColor), static_cast<ColorValue>(look.backColor)};
}

} // namespace

ZoneListLook::ZoneListLook(QWidget& list, QObject* parent) : QObject(parent), m_list(list) {}

void ZoneListLook::read(WindowSettings& window) const
{
    const QFont font = m_list.font();
    window.listFont = {font.family(), font.pointSizeF(), font.bold(),
                       font.italic(), font.underline(),  font.strikeOut()};
    window.backColor = static_cast<qint32>(valueFromColor(m_list.palette().color(QPalette::Base)));
    window.foreColor = static_cast<qint32>(valueFromColor(m_list.palette().color(QPalette::Text)));
}

void ZoneListLook::apply(const WindowSettings& window)
{
    const ListFontSettings& look = window.listFont;
    // Starting from the present font keeps whatever the settings don't carry.
    QFont font = m_list.font();
    font.setFamily(look.font);
    // Qt accepts only point sizes above zero. A font sized in pixels reports -1, which read()
    // passes on, and the size then stays as it is.
    if (look.size > 0) {
        font.setPointSizeF(look.size);
    }
    font.setBold(look.bold);
    font.setItalic(look.italic);
    font.setUnderline(look.underline);
    font.setStrikeOut(look.strikethru);
    // A font missing here (the classic "Terminal") still shows in fixed pitch.
    font.setStyleHint(QFont::TypeWriter);
    m_list.setFont(font);

    // Only two roles of the copy change, so the others, such as the highlight, survive.
    QPalette palette = m_list.palette();
    // The settings hold signed numbers, so a colour kept as -1 goes in as 4294967295, the same 32
    // bits.
    palette.setColor(QPalette::Base, colorFromValue(static_cast<quint32>(window.backColor)));
    palette.setColor(QPalette::Text, colorFromValue(static_cast<quint32>(window.foreColor)));
    m_list.setPalette(palette);
}

void ZoneListLook::chooseFont()
{
    WindowSettings look;
    // apply() sets the font and both colours, so all of them must be read first, or choosing a
    // font would reset the colours to defaults.
    read(look);
    // A cancel leaves the values as they were, so applying them changes nothing.
    chooseListFont(m_list.window(), look.listFont,
                   [this](const QString& line) { Q_EMIT statusLine(line); });
    apply(look);
}

void ZoneListLook::chooseBackColor()
{
    chooseColor(&WindowSettings::backColor);
}

void ZoneListLook::chooseForeColor()
{
    chooseColor(&WindowSettings::foreColor);
}

// The member pointer serves twice: it picks the dialog's role and names the field that takes the
// answer.
void ZoneListLook::chooseColor(qint32 WindowSettings::*color)
{
    WindowSettings look;
    read(look);
    const ListColorRole role =
        color == &WindowSettings::backColor ? ListColorRole::Back : ListColorRole::Fore;
    // The dialog is given both colours, but only the chosen field is written; the other is applied
    // as it was read.
    look.*color = static_cast<qint32>(chooseListColor(m_list.window(), role, listColorsOf(look)));
    apply(look);
}

} // namespace zonarium
