#pragma once

// Checks that a window shows all of its controls and texts: nothing lies outside the window,
// and no one-line text is wider than the control that shows it.
#include <QFont>
#include <QString>
#include <QStringList>

class QWidget;

namespace zonarium::test {

// Lays window out as shown (it is shown if it is not) and names each visible control that
// reaches outside the window's client area.
QStringList childrenOutside(QWidget& window);
// Names each visible label, button or check box whose one-line text does not fit its width
// (word-wrapped labels may take more lines and are left out).
QStringList clippedTexts(QWidget& window);
// Both of the above, for a failure message that says what is cut off and where.
QStringList layoutFaults(QWidget& window);

// The application's font made larger for as long as the object lives, as a player's desktop
// setting or a long translation would: windows made meanwhile must still fit their texts.
class LargerFont final
{
public:
    explicit LargerFont(double factor);
    ~LargerFont();
    LargerFont(const LargerFont&) = delete;
    LargerFont& operator=(const LargerFont&) = delete;

private:
    QFont m_saved;
};

} // namespace zonarium::test
