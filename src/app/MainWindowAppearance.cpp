// The zone list's look: Options > Fonts..., Back Color... and Fore Color....
#include "app/MainWindow.h"

#include "app/ZoneListView.h"
#include "appearance/ColorPaletteDialog.h"
#include "appearance/ListFontDialog.h"

using namespace Qt::StringLiterals;

namespace zonarium {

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
        chooseListColor(this, u"Back Color"_s, static_cast<ColorValue>(look.backColor)));
    applyListLook(look);
}

void MainWindow::chooseForeColor()
{
    WindowSettings look = windowSettings();
    look.foreColor = static_cast<qint32>(
        chooseListColor(this, u"Fore Color"_s, static_cast<ColorValue>(look.foreColor)));
    applyListLook(look);
}

} // namespace zonarium
