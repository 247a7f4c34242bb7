// The colour chooser, driven offscreen as a person would: the real modal dialog answered by a
// timer for what it returns, the dialog shown on its own for its keys and its painting.
#include "appearance/BasicColorBox.h"
#include "appearance/ColorPaletteDialog.h"
#include "support/DialogDriver.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace zonarium;
using test::DialogDriver;
using test::FindControl;

namespace {

using Act = std::function<void(ColorPaletteDialog&)>;

// Packs the parts with red in the low byte, so 255, 208, 16 gives 255 + 208 * 256 + 16 * 65536 =
// 1102079. Each part must be at most 255; a larger one would spill into the next byte.
constexpr ColorValue rgb(quint32 red, quint32 green, quint32 blue)
{
    return red | (green << 8) | (blue << 16);
}

// The dialog's controls, found by their object names.
BasicColorBox* basicColorBox(const QWidget& f, int i)
{
    // The name is built in a temporary that lives until the call returns, so the pointer from
    // constData() stays valid for the search.
    return FindControl<BasicColorBox>(
        f, QByteArray("basicColorBox").append(QByteArray::number(i)).constData());
}
QLabel* basicColorFrame(const QWidget& f, int i)
{
    return FindControl<QLabel>(
        f, QByteArray("basicColorFrame").append(QByteArray::number(i)).constData());
}
// Component k of red, green and blue: its slider, text box and swatch.
template <typename T> T* component(const QWidget& f, int k, const char* part)
{
    // k indexes this array unchecked and must be 0 to 2. The part is appended as it stands, so 1
    // and Slider make greenSlider.
    const char* names[] = {"red", "green", "blue"};
    return FindControl<T>(f, QByteArray(names[k]).append(part).constData());
}
QScrollBar* slider(const QWidget& f, int k)
{
    return component<QScrollBar>(f, k, "Slider");
}
QLineEdit* componentEdit(const QWidget& f, int k)
{
    return component<QLineEdit>(f, k, "Edit");
}
QLabel* componentSwatch(const QWidget& f, int k)
{
    return component<QLabel>(f, k, "Swatch");
}
QLabel* selectedColorSwatch(const QWidget& f)
{
    return FindControl<QLabel>(f, "selectedColorSwatch");
}
QLabel* nearestSolidColorSwatch(const QWidget& f)
{
    return FindControl<QLabel>(f, "nearestSolidColorSwatch");
}
QPushButton* okButton(const QWidget& f)
{
    return FindControl<QPushButton>(f, "okButton");
}
QPushButton* cancelButton(const QWidget& f)
{
    return FindControl<QPushButton>(f, "cancelButton");
}

// The colour a swatch is filled with.
ColorValue fillOf(const QLabel* swatch)
{
    // Reads the palette's Window role and not a painted pixel, so it tells what the dialog set
    // without needing a paint.
    return valueFromColor(swatch->palette().color(QPalette::Window));
}

// The colour the three sliders make.
ColorValue sliderColor(const QWidget& f)
{
    // Built from the sliders alone, so a test can hold it against what the swatches and the text
    // boxes show.
    return rgb(static_cast<quint32>(slider(f, 0)->value()),
               static_cast<quint32>(slider(f, 1)->value()),
               static_cast<quint32>(slider(f, 2)->value()));
}

QLineEdit* hexEdit(const QWidget& f)
{
    return FindControl<QLineEdit>(f, "hexEdit");
}
QLabel* previewSample(const QWidget& f)
{
    return FindControl<QLabel>(f, "previewSample");
}

// Asks through ColorPaletteDialog::getColor for the list's colour in role, starting from
// start, the other colour being other; once the dialog is up, act handles it and is expected
// to end it. An answer of nothing is a cancel.
std::optional<ColorValue> askColor(ListColorRole role, ColorValue start, const Act& act,
                                   ColorValue other = 0x808080)
{
    // ListColors takes the fore colour first and the back colour second, so start goes to the side
    // that role names.
    const ListColors colors = role == ListColorRole::Fore ? ListColors{start, other}
                                                          : ListColors{other, start};
    // Starts as neither nothing nor a 24-bit colour, so a getColor that gave no result would not
    // pass for a cancel or a pick.
    std::optional<ColorValue> answer = 0xDEADBEEF;
    DialogDriver::answer<ColorPaletteDialog>(
        [&] { answer = ColorPaletteDialog::getColor(nullptr, role, colors); }, act);
    return answer;
}

// Replaces what a text box holds, by keyboard.
void typeInto(QLineEdit& text, const QString& typed)
{
    // Sent as key events, so the box's own filtering of keys applies and textEdited is emitted,
    // which setText would not do. Deleting first means that the typed keys meet an empty box.
    text.setFocus();
    text.selectAll();
    QTest::keyClick(&text, Qt::Key_Delete);
    QTest::keyClicks(&text, typed);
}

// The boxes for which test holds.
template <typename Test> std::vector<int> boxesWhere(const ColorPaletteDialog& f, Test test)
{
    // Filled in index order, so a result can be compared with a literal list; an empty one means
    // that no box passed.
    std::vector<int> found;
    for (int i = 0; i < ColorPaletteDialog::BasicColorCount; ++i) {
        if (test(*basicColorBox(f, i))) {
            found.push_back(i);
        }
    }
    return found;
}

// The boxes that show the highlight (a border and the larger size); one at the most is expected.
std::vector<int> highlighted(const ColorPaletteDialog& f)
{
    return boxesWhere(f, [](const BasicColorBox& box) {
        // Checked for every box on each call: size and border must change together, so a box left
        // large after losing its highlight fails here.
        EXPECT_EQ(box.size(), box.hasBorder() ? QSize(23, 23) : QSize(21, 21));
        return box.hasBorder();
    });
}

// The boxes that show the focus mark; one at the most is expected.
std::vector<int> focusMarked(const ColorPaletteDialog& f)
{
    return boxesWhere(f, [](const BasicColorBox& box) { return box.showsFocusMark(); });
}

QColor pixelOf(QWidget& widget, QPoint at)
{
    // grab() paints the widget anew, so the pixel is what its paint code draws now; the point
    // counts from the widget's own top left corner.
    return widget.grab().toImage().pixelColor(at);
}

// A dialog shown on its own, active, so that focus moves between its boxes as with a person.
struct ShownPalette
{
    // Declared before form because the callback given to form writes to it: it is set to 0 before
    // the dialog is built and outlives it.
    int beeps = 0;
    ColorPaletteDialog form{nullptr, [this] { ++beeps; }};

    ShownPalette()
    {
        form.show();
        form.activateWindow();
        // Until the window is active, a box given the focus does not yet have it and hasFocus()
        // stays false, so the focus checks would fail. Given no colour, the dialog opens on black,
        // box 40.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }
};

} // namespace

TEST(ColorPalette, OpensOnTheColourWithTheHighlightOnlyOnABoxOfThatColour)
{
    const struct
    {
        const char* name;
        ColorValue start;
        // Empty when no basic colour equals the start: 1, 2, 3 lies next to black and still gets
        // no box.
        std::vector<int> highlightedBox;
        QString red, green, blue, hex;
    } cases[] = {
        // Pure red is passed on the way, but is not the colour.
        {"default text colour", 1102079, {}, u"255"_s, u"208"_s, u"16"_s, u"#ffd010"_s},
        {"black", 0, {40}, u"0"_s, u"0"_s, u"0"_s, u"#000000"_s},
        {"pure blue", rgb(0, 0, 255), {22}, u"0"_s, u"0"_s, u"255"_s, u"#0000ff"_s},
        {"next to black", rgb(1, 2, 3), {}, u"1"_s, u"2"_s, u"3"_s, u"#010203"_s},
        {"high byte ignored", 0x7F000000u | rgb(64, 0, 64), {47}, u"64"_s, u"0"_s, u"64"_s,
         u"#400040"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the high byte, which is no part of the colour: 0x7F400040 is expected to open as
        // 0x400040.
        const ColorValue color = c.start & 0xFFFFFFu;
        askColor(ListColorRole::Fore, c.start, [&](ColorPaletteDialog& f) {
            EXPECT_EQ(f.windowTitle(), u"Fore Color"_s);
            EXPECT_EQ(highlighted(f), c.highlightedBox);
            EXPECT_EQ(componentEdit(f, 0)->text(), c.red);
            EXPECT_EQ(componentEdit(f, 1)->text(), c.green);
            EXPECT_EQ(componentEdit(f, 2)->text(), c.blue);
            EXPECT_EQ(hexEdit(f)->text(), c.hex);
            EXPECT_EQ(sliderColor(f), color);
            EXPECT_EQ(fillOf(selectedColorSwatch(f)), color);
            EXPECT_EQ(fillOf(nearestSolidColorSwatch(f)), color);
            for (int k = 0; k < 3; ++k) {
                // Each swatch shows its own part with the others at 0: for 1102079 the green one,
                // k = 1, holds 208 * 256 = 53248.
                EXPECT_EQ(fillOf(componentSwatch(f, k)), color & (0xFFu << (8 * k)));
            }
            EXPECT_TRUE(focusMarked(f).empty());
            // The dialog knows the box it highlighted: a pick elsewhere moves the one highlight.
            QTest::mouseClick(basicColorBox(f, 0), Qt::LeftButton);
            EXPECT_EQ(highlighted(f), std::vector<int>{0});
            cancelButton(f)->click();
        });
    }
}

TEST(ColorPalette, GridPickReturnsItsColourInTheSettingsOrder)
{
    // These helpers return an act that runs later, when the dialog is up, so i is captured by
    // value; a reference would dangle once the helper returned.
    const auto clickBox = [](int i) {
        return
            [i](ColorPaletteDialog& f) { QTest::mouseClick(basicColorBox(f, i), Qt::LeftButton); };
    };
    const auto clickFrameEdge = [](int i) {
        return [i](ColorPaletteDialog& f) {
            // The box starts two pixels inside the frame, so 0, 0 hits the frame label itself.
            QTest::mouseClick(basicColorFrame(f, i), Qt::LeftButton, {}, QPoint(0, 0));
        };
    };
    const auto spaceOnBox = [](int i) {
        return [i](ColorPaletteDialog& f) {
            basicColorBox(f, i)->setFocus();
            QTest::keyClick(basicColorBox(f, i), Qt::Key_Space);
        };
    };
    const struct
    {
        const char* name;
        Act pick;
        int box;
        // Red is in the low byte: orange, 255, 128, 0, is 255 + 128 * 256 = 33023, and would be
        // 16744448 with red in the high place.
        ColorValue expected;
    } cases[] = {
        {"white by a click", clickBox(0), 0, 16777215},
        {"orange by a click", clickBox(18), 18, 33023},
        {"128,64,64 by the frame around it", clickFrameEdge(42), 42, 4210816},
        {"pure blue by Space", spaceOnBox(22), 22, 16711680},
        {"dark purple by a click", clickBox(47), 47, 4194368},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ColorValue> answer =
            askColor(ListColorRole::Back, 1102079, [&](ColorPaletteDialog& f) {
                c.pick(f);
                EXPECT_EQ(highlighted(f), std::vector<int>{c.box});
                EXPECT_EQ(fillOf(selectedColorSwatch(f)), c.expected);
                EXPECT_EQ(fillOf(nearestSolidColorSwatch(f)), c.expected);
                okButton(f)->click();
            });
        EXPECT_EQ(answer, c.expected);
    }
}

TEST(ColorPalette, SliderMadeColourIsReturnedExactly)
{
    const std::optional<ColorValue> answer =
        askColor(ListColorRole::Back, 0, [](ColorPaletteDialog& f) {
            // The box holds 0 with the cursor behind it, and a leading 0 gives way to the typed
            // digits, so 1 and 6 make 16 and not 016.
            QTest::keyClicks(componentEdit(f, 0), u"16"_s);
            QTest::keyClicks(componentEdit(f, 1), u"208"_s);
            // A click beside the thumb steps by 10, one on an arrow by 1.
            slider(f, 2)->triggerAction(QAbstractSlider::SliderPageStepAdd);
            for (int i = 0; i < 3; ++i) {
                slider(f, 2)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            }
            EXPECT_EQ(slider(f, 0)->value(), 16);
            EXPECT_EQ(slider(f, 1)->value(), 208);
            EXPECT_EQ(componentEdit(f, 2)->text(), u"13"_s);
            EXPECT_EQ(fillOf(componentSwatch(f, 1)), rgb(0, 208, 0));
            EXPECT_EQ(fillOf(selectedColorSwatch(f)), rgb(16, 208, 13));
            // No basic colour equals it, so no box is highlighted.
            EXPECT_EQ(highlighted(f), std::vector<int>{});
            QTest::keyClick(componentEdit(f, 2), Qt::Key_Return);
        });
    // This is 16 + 208 * 256 + 13 * 65536, where 13 is one page step of 10 and three single steps.
    EXPECT_EQ(answer, 905232u);
}

TEST(ColorPalette, TheHighlightFollowsTheSlidersOntoAndOffTheBasicColours)
{
    ShownPalette shown;
    ColorPaletteDialog& f = shown.form;
    // Each step changes one part, and the highlight must fit the whole colour exactly: 192,64,0 is
    // box 26, and a single step of blue more leaves no box that matches.
    slider(f, 0)->setValue(192);
    EXPECT_EQ(highlighted(f), std::vector<int>{25}); // 192,0,0
    slider(f, 1)->setValue(64);
    EXPECT_EQ(highlighted(f), std::vector<int>{26}); // 192,64,0
    slider(f, 2)->setValue(1);
    EXPECT_EQ(highlighted(f), std::vector<int>{});
    // The dialog knows the box it highlighted: a pick elsewhere moves the one highlight.
    QTest::mouseClick(basicColorBox(f, 0), Qt::LeftButton);
    EXPECT_EQ(highlighted(f), std::vector<int>{0});
}

TEST(ColorPalette, ComponentBoxesTakeDigitsUpTo255)
{
    // An edit that adds something other than a digit or takes the number past 255 is refused as a
    // whole, with one beep. After 30 another 0 would make 300, so 30 stays; 999 pasted behind 9
    // beeps once, not three times; a-1.x2 beeps four times, for a, -, . and x.
    const struct
    {
        const char* name;
        std::function<void(QLineEdit&)> type;
        QString text;
        int slider;
        int beeps;
    } cases[] = {
        {"3, 0 and 0 after 0", [](QLineEdit& t) { QTest::keyClicks(&t, u"300"_s); }, u"30"_s, 30,
         1},
        {"255 fits", [](QLineEdit& t) { QTest::keyClicks(&t, u"255"_s); }, u"255"_s, 255, 0},
        {"letters and signs dropped", [](QLineEdit& t) { QTest::keyClicks(&t, u"a-1.x2"_s); },
         u"12"_s, 12, 4},
        {"Backspace takes the last digit back",
         [](QLineEdit& t) {
             QTest::keyClicks(&t, u"128"_s);
             QTest::keyClick(&t, Qt::Key_Backspace);
         },
         u"12"_s, 12, 0},
        {"Backspace can empty the box, which reads 0",
         [](QLineEdit& t) {
             QTest::keyClicks(&t, u"7"_s);
             QTest::keyClick(&t, Qt::Key_Backspace);
         },
         u""_s, 0, 0},
        {"a pasted number too large",
         [](QLineEdit& t) {
             QTest::keyClicks(&t, u"9"_s);
             t.insert(u"999"_s);
         },
         u"9"_s, 9, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each case, so that the green box starts at 0 and no beeps are carried
        // over.
        ShownPalette shown;
        QLineEdit& text = *componentEdit(shown.form, 1);
        text.setFocus();
        // The cursor goes behind the 0; a 3 typed in front of it would read 30.
        text.end(false);
        c.type(text);
        EXPECT_EQ(text.text(), c.text);
        EXPECT_EQ(slider(shown.form, 1)->value(), c.slider);
        EXPECT_EQ(shown.beeps, c.beeps);
        // The text may be rewritten, as when the leading 0 goes, and the cursor must still end
        // behind the last digit, or the next one typed would land in the wrong place.
        EXPECT_EQ(text.cursorPosition(), text.text().size());
    }
}

TEST(ColorPalette, ArrowKeysMoveTheFocusRoundTheGridWithoutChoosing)
{
    // The boxes are numbered 0 to 47 in rows of 8. Left and right step by 1 and join the two ends.
    // Up and down step by 8, and a target outside the grid is brought back by 47, not 48, so it
    // lands in a neighbouring column: 40 + 8 = 48 gives 1, and 7 - 8 = -1 gives 46.
    const struct
    {
        int from;
        Qt::Key key;
        int to;
    } cases[] = {
        {0, Qt::Key_Up, 39}, {47, Qt::Key_Down, 8}, {0, Qt::Key_Left, 47}, {47, Qt::Key_Right, 0},
        {9, Qt::Key_Up, 1},  {9, Qt::Key_Down, 17}, {9, Qt::Key_Left, 8},  {9, Qt::Key_Right, 10},
        {7, Qt::Key_Up, 46}, {40, Qt::Key_Down, 1},
    };
    ShownPalette shown;
    ColorPaletteDialog& f = shown.form;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " key " + std::to_string(c.key));
        basicColorBox(f, c.from)->setFocus();
        QTest::keyClick(basicColorBox(f, c.from), c.key);
        EXPECT_EQ(focusMarked(f), std::vector<int>{c.to});
        EXPECT_TRUE(basicColorBox(f, c.to)->hasFocus());
        EXPECT_EQ(highlighted(f), std::vector<int>{40});
    }
}

TEST(ColorPalette, FocusedBoxShowsOneMarkOnePixelIn)
{
    ShownPalette shown;
    ColorPaletteDialog& f = shown.form;
    BasicColorBox& plain = *basicColorBox(f, 18); // 255,128,0
    BasicColorBox& lit = *basicColorBox(f, 40);   // black, highlighted
    const QColor orange(255, 128, 0);

    plain.setFocus();
    EXPECT_EQ(focusMarked(f), std::vector<int>{18});
    EXPECT_TRUE(plain.showsFocusMark());
    // The box is 21 pixels wide, 0 to 20, and the mark is a thin frame from 1 to 19 in the inverse
    // colour: 255 - 255, 255 - 128 and 255 - 0 give 0, 127, 255. The pixels outside and inside it
    // keep the fill.
    EXPECT_EQ(pixelOf(plain, {0, 0}), orange);
    EXPECT_EQ(pixelOf(plain, {1, 1}), QColor(0, 127, 255));
    EXPECT_EQ(pixelOf(plain, {19, 19}), QColor(0, 127, 255));
    EXPECT_EQ(pixelOf(plain, {19, 10}), QColor(0, 127, 255));
    EXPECT_EQ(pixelOf(plain, {20, 20}), orange);
    EXPECT_EQ(pixelOf(plain, {10, 10}), orange);
    // Painting again shows the same single mark, not a second one that would undo it.
    plain.repaint();
    EXPECT_EQ(pixelOf(plain, {1, 1}), QColor(0, 127, 255));

    // The highlighted box has its border, and the mark sits one pixel inside that.
    lit.setFocus();
    EXPECT_EQ(focusMarked(f), std::vector<int>{40});
    EXPECT_FALSE(plain.showsFocusMark());
    EXPECT_EQ(pixelOf(plain, {1, 1}), orange);
    // A highlighted box is 23 pixels wide: the border lies at 0, a gap at 1 and the mark runs from
    // 2 to 20, white as the inverse of black.
    EXPECT_EQ(pixelOf(lit, {2, 2}), QColor(255, 255, 255));
    EXPECT_EQ(pixelOf(lit, {20, 20}), QColor(255, 255, 255));
    EXPECT_EQ(pixelOf(lit, {10, 10}), QColor(0, 0, 0));

    cancelButton(f)->setFocus();
    EXPECT_TRUE(focusMarked(f).empty());
    EXPECT_FALSE(lit.showsFocusMark());

    // Pressing on a frame label gives its box the focus.
    QTest::mousePress(basicColorFrame(f, 5), Qt::LeftButton, {}, QPoint(0, 0));
    EXPECT_EQ(focusMarked(f), std::vector<int>{5});
    QTest::mouseRelease(basicColorFrame(f, 5), Qt::LeftButton, {}, QPoint(0, 0));
    EXPECT_EQ(highlighted(f), std::vector<int>{5});
}

TEST(ColorPalette, TheWayItIsClosedDecidesTheAnswer)
{
    const struct
    {
        const char* name;
        Act leave;
        bool accepted;
    } cases[] = {
        {"OK", [](ColorPaletteDialog& f) { okButton(f)->click(); }, true},
        {"Enter on a box",
         [](ColorPaletteDialog& f) { QTest::keyClick(basicColorBox(f, 3), Qt::Key_Return); }, true},
        {"Cancel", [](ColorPaletteDialog& f) { cancelButton(f)->click(); }, false},
        {"Esc in a component box",
         [](ColorPaletteDialog& f) { QTest::keyClick(componentEdit(f, 0), Qt::Key_Escape); },
         false},
        {"close box", [](ColorPaletteDialog& f) { f.close(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pickAndLeave = [&](ColorPaletteDialog& f) {
            // Picked before leaving, so that a way out other than OK has something to discard.
            QTest::mouseClick(basicColorBox(f, 3), Qt::LeftButton); // 255,255,192
            c.leave(f);
        };
        const std::optional<ColorValue> answer =
            askColor(ListColorRole::Back, 1102079, pickAndLeave);
        EXPECT_EQ(answer,
                  c.accepted ? std::optional<ColorValue>(rgb(255, 255, 192)) : std::nullopt);
        DialogDriver::answer<ColorPaletteDialog>(
            [&] {
                // chooseListColor turns a cancel into the colour passed in for the role, here the
                // fore colour 1102079, so its caller gets a colour either way.
                EXPECT_EQ(chooseListColor(nullptr, ListColorRole::Fore, {1102079, 0}),
                          c.accepted ? rgb(255, 255, 192) : 1102079u);
            },
            pickAndLeave);
    }
}

TEST(ColorPalette, AnEmptiedNumberBoxShowsItsNumberAgainWhenLeft)
{
    ShownPalette shown;
    ColorPaletteDialog& f = shown.form;
    // Tab needs an active window to move the focus, hence ShownPalette. An empty box counts as 0
    // and is allowed while typing; losing the focus writes the 0 back, without a beep.
    typeInto(*componentEdit(f, 0), u"9"_s);
    QTest::keyClick(componentEdit(f, 0), Qt::Key_Backspace);
    EXPECT_EQ(componentEdit(f, 0)->text(), u""_s);
    QTest::keyClick(componentEdit(f, 0), Qt::Key_Tab);
    EXPECT_EQ(componentEdit(f, 0)->text(), u"0"_s);
    EXPECT_EQ(shown.beeps, 0);
}

TEST(ColorPalette, HexBoxFollowsTheColourAndSetsIt)
{
    const std::optional<ColorValue> answer =
        askColor(ListColorRole::Back, 1102079, [](ColorPaletteDialog& f) {
            // Active, so that Tab moves the focus on.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            slider(f, 0)->setValue(0);
            EXPECT_EQ(hexEdit(f)->text(), u"#00d010"_s);

            // The text has red first while the value has it in the low byte: #8040C0 is 128, 64,
            // 192, which the value holds as 0xC04080. Letters of either case are taken.
            typeInto(*hexEdit(f), u"#8040C0"_s);
            EXPECT_EQ(sliderColor(f), rgb(128, 64, 192));
            EXPECT_EQ(componentEdit(f, 2)->text(), u"192"_s);
            EXPECT_EQ(fillOf(selectedColorSwatch(f)), rgb(128, 64, 192));
            EXPECT_EQ(hexEdit(f)->text(), u"#8040C0"_s) << "the typed text stays as typed";

            // Without its # too, and onto a basic colour.
            typeInto(*hexEdit(f), u"ff8000"_s);
            EXPECT_EQ(highlighted(f), std::vector<int>{18});
            EXPECT_EQ(componentEdit(f, 1)->text(), u"128"_s);

            // What is no hex digit is refused; half a colour changes nothing, and leaving the
            // box shows the colour again.
            typeInto(*hexEdit(f), u"#12zz"_s);
            EXPECT_EQ(hexEdit(f)->text(), u"#12"_s);
            EXPECT_EQ(sliderColor(f), rgb(255, 128, 0));
            QTest::keyClick(hexEdit(f), Qt::Key_Tab);
            EXPECT_EQ(hexEdit(f)->text(), u"#ff8000"_s);

            typeInto(*hexEdit(f), u"#102030"_s);
            // Return accepts straight from the hex box, so the typed colour must already be set
            // without the focus leaving it.
            QTest::keyClick(hexEdit(f), Qt::Key_Return);
        });
    EXPECT_EQ(answer, rgb(16, 32, 48));
}

TEST(ColorPalette, PreviewShowsTheListTextOnItsBackColourWithTheChosenColourInPlace)
{
    const ColorValue red = rgb(255, 0, 0);
    const ColorValue dark = rgb(1, 2, 3);
    const ColorValue white = rgb(255, 255, 255);
    // Only the side named by role takes the pick. start and other swap places between the two
    // cases, so both open as dark text on red.
    const struct
    {
        const char* name;
        ListColorRole role;
        ColorValue start, other;
        // The sample's text and back colour as opened and after white is picked.
        ColorValue fore, back, foreAfter, backAfter;
    } cases[] = {
        {"fore colour", ListColorRole::Fore, dark, red, dark, red, white, red},
        {"back colour", ListColorRole::Back, red, dark, dark, red, dark, white},
    };
    const auto shows = [](QLabel& sample, ColorValue fore, ColorValue back) {
        EXPECT_EQ(valueFromColor(sample.palette().color(QPalette::WindowText)), fore);
        EXPECT_EQ(valueFromColor(sample.palette().color(QPalette::Window)), back);
        // The palette tells what was asked for; this pixel near the corner, clear of the text,
        // tells what was painted.
        EXPECT_EQ(valueFromColor(sample.grab().toImage().pixelColor(2, 2)), back);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        askColor(
            c.role, c.start,
            [&](ColorPaletteDialog& f) {
                EXPECT_FALSE(previewSample(f)->text().isEmpty());
                shows(*previewSample(f), c.fore, c.back);
                QTest::mouseClick(basicColorBox(f, 0), Qt::LeftButton);
                shows(*previewSample(f), c.foreAfter, c.backAfter);
                cancelButton(f)->click();
            },
            c.other);
    }
}

TEST(ColorPalette, IsAFixedDialogCentredOnItsScreen)
{
    askColor(ListColorRole::Back, 0, [](ColorPaletteDialog& f) {
        EXPECT_EQ(f.minimumSize(), f.maximumSize());
        EXPECT_FALSE(f.windowFlags() & Qt::WindowMinMaxButtonsHint);
        // Each box lies on its frame label, two pixels in.
        QLabel& frame = *basicColorFrame(f, 13);
        EXPECT_EQ(basicColorBox(f, 13)->parentWidget(), &frame);
        EXPECT_EQ(basicColorBox(f, 13)->geometry(), QRect(2, 2, 21, 21));
        EXPECT_EQ(frame.size(), QSize(25, 25));
        // Point 1, 1 of the frame lies in its margin of two pixels and 11, 11 in the box on it, so
        // childAt gives first the label and then the box.
        const QPoint corner = frame.mapTo(&f, QPoint(1, 1));
        EXPECT_EQ(f.childAt(corner), &frame);
        EXPECT_EQ(f.childAt(corner + QPoint(10, 10)), basicColorBox(f, 13));
        EXPECT_EQ(slider(f, 1)->pageStep(), 10);
        EXPECT_EQ(slider(f, 1)->maximum(), 255);
        EXPECT_TRUE(okButton(f)->isDefault());
        // The sunken frame round a slider: grey above, white below.
        const QImage face = f.grab().toImage();
        // The lines lie one pixel outside the slider's geometry, so they are looked for in a grab
        // of the whole dialog and not of the slider.
        const QRect placed = slider(f, 1)->geometry();
        EXPECT_EQ(face.pixelColor(placed.center().x(), placed.top() - 1), QColor(128, 128, 128));
        EXPECT_EQ(face.pixelColor(placed.center().x(), placed.bottom() + 1), QColor(255, 255, 255));
        const QPoint centre = f.screen()->geometry().center();
        // QRect::center() rounds to whole pixels, so a distance of up to 2 is let pass.
        EXPECT_LE((f.frameGeometry().center() - centre).manhattanLength(), 2);
        cancelButton(f)->click();
    });
}
