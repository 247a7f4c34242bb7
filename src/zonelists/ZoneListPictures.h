#pragma once

#include <QIcon>
#include <QPixmap>

namespace zonarium {

class PictureButton;

// The small pictures of the two per-zone list windows, drawn in code in their classic sizes.
enum class ButtonSign
{
    Plus,
    Minus
};

// A 17 x 15 grey 3-D face with a black plus or minus: raised, sunken or greyed.
QPixmap signButtonFace(ButtonSign sign, bool pressed, bool greyed);
// Gives a picture button its three faces for the sign.
void setSignFaces(PictureButton& button, ButtonSign sign);

// A black cross for the delete-zone toggle.
QIcon deleteCrossIcon();
// A 32 x 32 key, the password list's icon.
QPixmap keyPicture();
// A 32 x 32 pair of speech bubbles, the chat channel list's icon and its shaking picture.
QPixmap channelPicture();

} // namespace zonarium
