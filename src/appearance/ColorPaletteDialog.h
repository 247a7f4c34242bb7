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

// The zone list's two colours: its text on its back colour.
struct ListColors
{
    ColorValue fore = 0x000000;
    ColorValue back = 0xFFFFFF;
};

// Which of the list's colours the colour dialog chooses.
enum class ListColorRole { Fore, Back };

// The colour dialog: a grid of 48 basic colours, three sliders and a #rrggbb box for a custom
// colour, previews of the chosen colour and of the nearest solid one, and the list's text on
// its back colour with the chosen colour in its place.
class ColorPaletteDialog final : public QDialog
{
    Q_OBJECT

public:
    using Beep = std::function<void()>;

    static constexpr int BasicColorCount = 48;

    // beep sounds a refused key or number; empty, the system's bell rings.
    explicit ColorPaletteDialog(QWidget* parent = nullptr, Beep beep = {});
    ~ColorPaletteDialog() override;

    // Lets the user pick the list's fore or back colour (as role says) in a fresh modal dialog
    // captioned "Fore Color" or "Back Color", starting from that colour of colors. Returns the
    // sliders' colour after OK; nothing after Cancel, Esc or a close.
    static std::optional<ColorValue> getColor(QWidget* parent, ListColorRole role,
                                              const ListColors& colors);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    static constexpr int GridColumns = 8;
    // A box stands inside its frame label, 30 twips in from its top left corner.
    static constexpr int FrameSize = 375;
    static constexpr int FramePitch = 390;
    static constexpr int BoxInset = 30;
    static constexpr int BoxSize = 315;
    static constexpr int HighlightedBoxSize = 345;

    // The basic colours by index (8 × row + column).
    static const std::array<ColorValue, BasicColorCount> BasicColors;
    // Where a box stands inside its frame label.
    static TwipsRect basicColorBoxPlace(bool highlighted);

    // The colour the three sliders make.
    ColorValue sliderColor() const;
    // The colour a preview label is filled with.
    static ColorValue fillOf(const QLabel& label);
    static void setFill(QLabel& label, ColorValue color);

    // Shows color in every control: sliders, number and #rrggbb boxes, swatches, the highlight
    // (only on a box of exactly that colour) and the list preview. The box typedIn, where the
    // user is typing, keeps a text that already says that colour.
    void setColor(ColorValue color, const QLineEdit* typedIn = nullptr);
    void highlightBasicColor(int index);
    void clickBasicColor(int index);
    void sliderMoved();
    void componentTyped(int k);
    void hexTyped();
    void beep() const;
    bool filterBoxEvent(BasicColorBox& box, QEvent& event);
    bool filterFrameEvent(int index, QEvent& event);
    bool filterComponentKey(QEvent& event);
    void buildGrid();
    void buildSliders();
    void buildPreviews();
    void layOut();

    Beep m_beep;
    ListColorRole m_role = ListColorRole::Back;
    ListColors m_listColors;
    // The highlighted box, or -1 while the colour is none of the basic ones.
    int m_currentBasicColor = -1;
    bool m_changingColor = false;

    QLabel* m_basicColorLabel = nullptr;
    std::array<BasicColorBox*, BasicColorCount> m_basicColorBoxes{};
    std::array<QLabel*, BasicColorCount> m_basicColorFrames{};
    QLabel* m_customColorLabel = nullptr;
    // Red, green and blue, in that order.
    std::array<QLabel*, 3> m_componentLabels{};
    std::array<QScrollBar*, 3> m_componentSliders{};
    std::array<QLineEdit*, 3> m_componentEdits{};
    std::array<QLabel*, 3> m_componentSwatches{};
    QLabel* m_hexLabel = nullptr;
    QLineEdit* m_hexEdit = nullptr;
    QLabel* m_selectedColorLabel = nullptr;
    QLabel* m_selectedColorSwatch = nullptr;
    QLabel* m_nearestSolidColorLabel = nullptr;
    QLabel* m_nearestSolidColorSwatch = nullptr;
    QLabel* m_previewLabel = nullptr;
    QLabel* m_previewSample = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};

// Options > Fore Color... and Back Color...: the colour to give the zone list in role, which
// after a cancel is its colour in colors.
ColorValue chooseListColor(QWidget* parent, ListColorRole role, const ListColors& colors);

} // namespace zonarium
