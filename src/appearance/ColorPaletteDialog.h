#pragma once

#include "core/ColorValue.h"
#include "core/Twips.h"

#include <QDialog>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace zonarium {

class BasicColorBox;

// The colour dialog behind MyColorPalette: a grid of 48 basic colours and three sliders for a
// custom colour, with previews of the chosen colour and of the nearest solid one.
class ColorPaletteDialog final : public QDialog
{
    Q_OBJECT

public:
    static constexpr int FormWidth = 9630;
    static constexpr int FormHeight = 2760;
    static constexpr int BasicColorCount = 48;
    static constexpr int GridColumns = 8;
    static constexpr int BoxSize = 315;
    static constexpr int HighlightedBoxSize = 345;

    // The basic colours by index (8 × row + column).
    static const std::array<ColorValue, BasicColorCount> BasicColors;
    // Where box i and the frame label around it stand.
    static TwipsRect basicColorBoxPlace(int index, bool highlighted);
    static TwipsRect basicColorFramePlace(int index);

    explicit ColorPaletteDialog(QWidget* parent = nullptr);

    QLabel* m_blueValueLabel = nullptr;
    std::array<BasicColorBox*, BasicColorCount> m_basicColors{};
    std::array<QLabel*, BasicColorCount> m_basicColorsLabel{};
    QLabel* m_basicColorsTitle = nullptr;
    QLabel* m_greenValueLabel = nullptr;
    QLabel* m_redValueLabel = nullptr;
    QLabel* m_blueLabel = nullptr;
    std::array<QScrollBar*, 3> m_componentSliders{};
    std::array<QLineEdit*, 3> m_componentEdits{};
    std::array<QLabel*, 3> m_componentLabels{};
    QLabel* m_greenLabel = nullptr;
    QLabel* m_selectedColorLabel = nullptr;
    QLabel* m_redLabel = nullptr;
    QLabel* m_nearestSolidColorLabel = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;

    // The accepted marker: "1" once OK was pressed, empty otherwise.
    QString Tag;
    int CurrentBasicColor = 0;
    int FocusBasicColor = -1;
    bool ChangingColor = false;
    // Sounds a refused key or number; tests count the calls.
    std::function<void()> beep;

    // The colour the three sliders make.
    ColorValue sliderColor() const;
    // The colour a preview label is filled with.
    static ColorValue fillOf(const QLabel& label);

    void ClickBasicColor(int index);
    void ClickMatchingBasicColor(ColorValue color);
    void sliderMoved(int k);
    void componentTyped(int k);
    void confirm();
    void cancel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool filterBoxEvent(BasicColorBox& box, QEvent& event);
    bool filterFrameEvent(int index, QEvent& event);
    bool filterComponentKey(QEvent& event);
    void buildGrid();
    void buildSliders();
    static void setFill(QLabel& label, ColorValue color);
};

} // namespace zonarium
