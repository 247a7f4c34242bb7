#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace zonarium {

struct WindowSettings;

// The zone list's look: its font and its two colours, as the settings keep them and as
// Options > Fonts..., Back Color... and Fore Color... change them.
class ZoneListLook final : public QObject
{
    Q_OBJECT

public:
    explicit ZoneListLook(QWidget& list, QObject* parent = nullptr);

    // The look the list shows, into window's list font and colours.
    void read(WindowSettings& window) const;
    // Shows window's list font and colours. A font missing here still shows in fixed pitch.
    void apply(const WindowSettings& window);

    void chooseFont();
    void chooseBackColor();
    void chooseForeColor();

Q_SIGNALS:
    void statusLine(const QString& message);

private:
    // Asks for the back or text colour (the field of the settings it is kept in).
    void chooseColor(qint32 WindowSettings::*color);

    QWidget& m_list;
};

} // namespace zonarium
