// The font and colour dialogs laid out for the font and scale they open with: every control
// inside the window and every text whole, and Tab still visiting the controls in their order.
#include "appearance/ColorPaletteDialog.h"
#include "appearance/ListFontDialog.h"
#include "support/DialogDriver.h"
#include "support/LayoutChecks.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zonarium;
using test::DialogDriver;
using test::FindControl;
using test::LargerFont;
using test::layoutFaults;

namespace {

void openColorDialog(const std::function<void(ColorPaletteDialog&)>& act)
{
    DialogDriver::answer<ColorPaletteDialog>(
        [] { ColorPaletteDialog::getColor(nullptr, ListColorRole::Fore, {}); }, act);
}

// Opens on a font that is not installed and a size the box does not offer.
void openFontDialog(const std::function<void(ListFontDialog&)>& act)
{
    DialogDriver::answer<ListFontDialog>(
        [] { ListFontDialog::getFont(nullptr, u"Fonts"_s, {u"Terminal"_s, u"500"_s}, 120); }, act);
}

// The pairs of visible controls of one parent that cover each other, as places fixed for one
// font leave them once the texts grow: each hides a part of the other.
QStringList overlappingControls(QWidget& window)
{
    QStringList found;
    QList<QWidget*> parents = window.findChildren<QWidget*>();
    parents.prepend(&window);
    for (QWidget* parent : parents) {
        QList<QWidget*> shown;
        for (QObject* child : parent->children()) {
            auto* control = qobject_cast<QWidget*>(child);
            if (control != nullptr && !control->isWindow() && control->isVisibleTo(&window)) {
                shown.append(control);
            }
        }
        for (qsizetype i = 0; i < shown.size(); ++i) {
            for (qsizetype j = i + 1; j < shown.size(); ++j) {
                if (shown[i]->geometry().intersects(shown[j]->geometry())) {
                    found.append(shown[i]->objectName() + u" overlaps "_s + shown[j]->objectName());
                }
            }
        }
    }
    return found;
}

void expectFits(QWidget& dialog)
{
    const QStringList faults = layoutFaults(dialog) + overlappingControls(dialog);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The controls Tab visits, starting from the one that has the focus, until it comes back.
QStringList tabOrder(QWidget& dialog)
{
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const auto nameOfFocus = [] {
        // An editable combo box hands the focus to its unnamed text box.
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr) {
            return QString();
        }
        return focus->objectName().isEmpty() ? focus->parentWidget()->objectName()
                                             : focus->objectName();
    };
    QStringList visited{nameOfFocus()};
    for (int i = 0; i < 100; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QString name = nameOfFocus();
        if (name == visited.first()) {
            break;
        }
        visited.append(name);
    }
    return visited;
}

} // namespace

TEST(AppearanceDialogs, ShowEveryControlAndTextWholeAtTheNormalFontAndALargerOne)
{
    for (const double factor : {1.0, 1.6}) {
        SCOPED_TRACE(factor);
        const LargerFont font(factor);
        openColorDialog([](ColorPaletteDialog& f) {
            expectFits(f);
            f.reject();
        });
        openFontDialog([](ListFontDialog& f) {
            expectFits(f);
            // The size error is one more line, which must show whole too.
            DialogDriver(f).click("okButton");
            EXPECT_TRUE(FindControl<QLabel>(f, "sizeErrorLabel")->isVisible());
            expectFits(f);
            f.reject();
        });
    }
}

TEST(AppearanceDialogs, TabVisitsTheControlsInTheirOrder)
{
    openColorDialog([](ColorPaletteDialog& f) {
        FindControl<QWidget>(f, "basicColorBox0")->setFocus();
        QStringList expected;
        for (int i = 0; i < ColorPaletteDialog::BasicColorCount; ++i) {
            expected.append(u"basicColorBox%1"_s.arg(i));
        }
        expected << u"redEdit"_s << u"greenEdit"_s << u"blueEdit"_s << u"hexEdit"_s
                 << u"okButton"_s << u"cancelButton"_s;
        EXPECT_EQ(tabOrder(f), expected);
        f.reject();
    });
    openFontDialog([](ListFontDialog& f) {
        FindControl<QWidget>(f, "fontNameBox")->setFocus();
        EXPECT_EQ(tabOrder(f), (QStringList{u"fontNameBox"_s, u"fontSizeBox"_s, u"boldBox"_s,
                                            u"italicBox"_s, u"underlineBox"_s,
                                            u"strikeOutBox"_s, u"okButton"_s,
                                            u"cancelButton"_s}));
        f.reject();
    });
}
