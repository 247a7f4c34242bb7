#include "appearance/MyColorPalette.h"

#include "appearance/ColorPaletteDialog.h"

#include <QScrollBar>

#include <memory>

using namespace Qt::StringLiterals;

namespace zonarium {

ColorValue MyColorPalette(QWidget* parent, const QString& Title, ColorValue Color, int& Result)
{
    // A new dialog per call, so no highlight or marker survives from an earlier choice.
    const auto form = std::make_unique<ColorPaletteDialog>(parent);
    form->setWindowTitle(Title);
    // One slider after the other, each running its handler: a colour on the way that is a
    // basic colour (pure red after the first) moves the highlight there.
    form->m_componentSliders[0]->setValue(static_cast<int>(Color & 0xFFu));
    form->m_componentSliders[1]->setValue(static_cast<int>((Color >> 8) & 0xFFu));
    form->m_componentSliders[2]->setValue(static_cast<int>((Color >> 16) & 0xFFu));

    form->exec();

    if (form->Tag == u"1"_s) {
        Result = 1;
        return form->sliderColor();
    }
    Result = 0;
    return Color;
}

ColorValue ChooseListColor(QWidget* parent, const QString& title, ColorValue current)
{
    int result = 0;
    return MyColorPalette(parent, title, current, result);
}

} // namespace zonarium
