#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace zonarium {

struct ListFontSettings;

// Lets the user pick a font in a fresh modal ListFontDialog captioned Title, offering the sizes
// 1 to MaxSize. After OK: FontName and FontSize are the two boxes' texts as they stand, the
// four flags the check boxes, Result = 1. After Cancel or a close nothing changes, Result = 0.
void MyFontBox(QWidget* parent, const QString& Title, QString& FontName, QString& FontSize,
               int MaxSize, bool& Bold, bool& Italic, bool& Underline, bool& Strikethru,
               int& Result);

// Options > Fonts...: asks for the zone list's font, starting from font, and writes the choice
// back into font. A name that no installed font has, or a size that is not a positive
// number, leaves that value as it was and says so through status. Returns MyFontBox's Result.
int ChooseListFont(QWidget* parent, ListFontSettings& font,
                   const std::function<void(const QString&)>& status);

} // namespace zonarium
