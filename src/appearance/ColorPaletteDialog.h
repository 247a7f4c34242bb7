#pragma once

#include "core/ColorValue.h"
#include "core/Twips.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace zonarium {

class BasicColorBox;

// The colour dialog: a grid of 48 basic colours and three sliders for a custom colour, with
// previews of the chosen colour and of the nearest solid one.
class ColorPaletteDialog final : public QDialog
{
    Q_OBJECT

public:
    using Beep = std::function<void()>;

    static constexpr int BasicColorCount = 48;

    // beep sounds a refused key or number; empty, the system's bell rings.
    explicit ColorPaletteDialog(QWidget* parent = nullptr, Beep beep = {});

    // Lets the user pick a colour in a fresh modal dialog captioned title, starting from
    // initial. Returns the sliders' colour after OK; nothing after Cancel, Esc or a close.
    static std::optional<ColorValue> getColor(QWidget* parent, const QString& title,
                                              ColorValue initial);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    static constexpr int FormWidth = 9630;
    static constexpr int FormHeight = 2760;
    static constexpr int GridColumns = 8;
    static constexpr int BoxSize = 315;
    static constexpr int HighlightedBoxSize = 345;

    // The basic colours by index (8 × row + column).
    static const std::array<ColorValue, BasicColorCount> BasicColors;
    // Where box i and the frame label around it stand.
    static TwipsRect basicColorBoxPlace(int index, bool highlighted);
    static TwipsRect basicColorFramePlace(int index);

    // The colour the three sliders make.
    ColorValue sliderColor() const;
    // The colour a preview label is filled with.
    static ColorValue fillOf(const QLabel& label);
    static void setFill(QLabel& label, ColorValue color);

    void clickBasicColor(int index);
    void clickMatchingBasicColor(ColorValue color);
    void sliderMoved(int k);
    void componentTyped(int k);
    void beep() const;
    bool filterBoxEvent(BasicColorBox& box, QEvent& event);
    bool filterFrameEvent(int index, QEvent& event);
    bool filterComponentKey(QEvent& event);
    void buildGrid();
    void buildSliders();

    Beep m_beep;
    int m_currentBasicColor = 0;
    bool m_changingColor = false;

    QLabel* m_basicColorLabel = nullptr;
    std::array<BasicColorBox*, BasicColorCount> m_basicColorBoxes{};
    std::array<QLabel*, BasicColorCount> m_basicColorFrames{};
    QLabel* m_customColorLabel = nullptr;
    QLabel* m_redLabel = nullptr;
    QLabel* m_greenLabel = nullptr;
    QLabel* m_blueLabel = nullptr;
    // Red, green and blue, in that order.
    std::array<QScrollBar*, 3> m_componentSliders{};
    std::array<QLineEdit*, 3> m_componentEdits{};
    std::array<QLabel*, 3> m_componentSwatches{};
    QLabel* m_selectedColorLabel = nullptr;
    QLabel* m_selectedColorSwatch = nullptr;
    QLabel* m_nearestSolidColorLabel = nullptr;
    QLabel* m_nearestSolidColorSwatch = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};

// Options > Back Color... and Fore Color...: the colour to give the zone list, which after a
// cancel is current itself. title is "Back Color" or "Fore Color".
ColorValue chooseListColor(QWidget* parent, const QString& title, ColorValue current);

} // namespace zonarium
