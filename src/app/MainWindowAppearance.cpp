// The zone list's look: Options > Fonts..., Back Color... and Fore Color....
#include "app/MainWindow.h"

#include "app/ZoneListView.h"
#include "appearance/ColorPaletteDialog.h"
#include "appearance/ListFontDialog.h"

namespace zonarium {

namespace {

ListColors listColorsOf(const WindowSettings& look)
{
    return {static_cast<ColorValue>(look.foreColor), static_cast<ColorValue>(look.backColor)};
}

} // namespace

void MainWindow::chooseListFont()
{
    WindowSettings look = windowSettings();
    // A cancel leaves the values as they were, so applying them changes nothing.
    zonarium::chooseListFont(this, look.listFont,
                             [this](const QString& line) { appendStatus(line); });
    applyListLook(look);
}

void MainWindow::chooseBackColor()
{
    WindowSettings look = windowSettings();
    look.backColor = static_cast<qint32>(
        chooseListColor(this, ListColorRole::Back, listColorsOf(look)));
    applyListLook(look);
}

void MainWindow::chooseForeColor()
{
    WindowSettings look = windowSettings();
    look.foreColor = static_cast<qint32>(
        chooseListColor(this, ListColorRole::Fore, listColorsOf(look)));
    applyListLook(look);
}

} // namespace zonarium
