#include "appearance/FixedDialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace zonarium {

void SetOuterSizeTwips(QWidget& dialog, int widthTwips, int heightTwips)
{
    const QSize frame = dialog.frameGeometry().size() - dialog.geometry().size();
    dialog.setFixedSize(ToPixels(widthTwips) - frame.width(),
                        ToPixels(heightTwips) - frame.height());
}

void CentreOnScreen(QWidget& window)
{
    const QScreen* target =
        window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (target != nullptr) {
        window.move(target->geometry().center() -
                    QRect(QPoint(), window.frameGeometry().size()).center());
    }
}

void PlaceLabel(QLabel& label, int leftTwips, int topTwips)
{
    label.adjustSize();
    label.move(ToPixels(leftTwips), ToPixels(topTwips));
}

} // namespace zonarium
