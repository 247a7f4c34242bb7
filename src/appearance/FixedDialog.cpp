/*
 * Converts twips to pixels to size a dialog by its outer edge and to place labels.
 */
#include "appearance/FixedDialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace zonarium {

void setOuterSizeTwips(QWidget& dialog, int widthTwips, int heightTwips)
{
    // Zero while no frame is known; the client area then gets the whole outer size.
    const QSize frame = dialog.frameGeometry().size() - dialog.geometry().size();
    dialog.setFixedSize(toPixels(widthTwips) - frame.width(),
                        toPixels(heightTwips) - frame.height());
}

void placeLabel(QLabel& label, int leftTwips, int topTwips)
{
    label.adjustSize();
    label.move(toPixels(leftTwips), toPixels(topTwips));
}

} // namespace zonarium
