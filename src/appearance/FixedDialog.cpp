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

void PlaceLabel(QLabel& label, int leftTwips, int topTwips)
{
    label.adjustSize();
    label.move(ToPixels(leftTwips), ToPixels(topTwips));
}

} // namespace zonarium
