/*
 * Runs the font dialog on plain in/out values and turns its answer into the zone list's font
 * settings. ChooseListFont hands copies of the settings to MyFontBox, which fills the dialog,
 * waits for it and writes the boxes back only when it was accepted. The name and size come back as
 * bare texts, so ChooseListFont looks the one up among the installed fonts and parses the other.
 * Either can be turned down alone while the rest is still taken over.
 */
#include "appearance/MyFontBox.h"

#include "appearance/FontChoice.h"
#include "appearance/ListFontDialog.h"
#include "settings/AppSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>

#include <memory>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

constexpr int ListFontMaxSize = 120;

// The hourglass shows while the font list fills and goes before the dialog waits for input.
class BusyCursor final
{
public:
    // Qt keeps override cursors on a stack, so this push needs exactly one pop; the destructor
    // gives it even when filling the dialog throws.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

void MyFontBox(QWidget* parent, const QString& Title, QString& FontName, QString& FontSize,
               int MaxSize, bool& Bold, bool& Italic, bool& Underline, bool& Strikethru,
               int& Result)
{
    const auto form = std::make_unique<ListFontDialog>(parent);
    {
        const BusyCursor busy;
        form->setWindowTitle(Title);

        form->m_fontNameBox->addItems(InstalledFontNames());
        int named = -1;
        for (int i = 0; i < form->m_fontNameBox->count(); ++i) {
            // Letter case is ignored and the first match ends the search, so the box shows the
            // list's spelling rather than FontName's.
            if (QString::compare(form->m_fontNameBox->itemText(i), FontName, Qt::CaseInsensitive) ==
                0) {
                named = i;
                break;
            }
        }
        // Filling the box selected its first name; an unknown font leaves the box empty.
        form->m_fontNameBox->setCurrentIndex(named);
        if (named >= 0) {
            form->UpdateFontSample();
        }

        QStringList sizes;
        for (int size = 1; size <= MaxSize; ++size) {
            sizes.append(QString::number(size));
        }
        form->m_fontSizeBox->addItems(sizes);
        // Filling the empty box selected "1", so the text has to go in afterwards; a size outside
        // the list, such as 10.5, shows as it is.
        form->m_fontSizeBox->setEditText(FontSize);

        form->m_boldBox->setChecked(Bold);
        form->m_italicBox->setChecked(Italic);
        form->m_underlineBox->setChecked(Underline);
        form->m_strikeOutBox->setChecked(Strikethru);
        // The sample starts out as the boxes stand, whichever styles happen to be on.
        form->UpdateFontSample();
    }

    form->exec();

    if (form->Tag == u"1"_s) {
        FontName = form->m_fontNameBox->currentText();
        FontSize = form->m_fontSizeBox->currentText();
        Bold = form->m_boldBox->isChecked();
        Italic = form->m_italicBox->isChecked();
        Underline = form->m_underlineBox->isChecked();
        Strikethru = form->m_strikeOutBox->isChecked();
        Result = 1;
        return;
    }
    Result = 0;
}

int ChooseListFont(QWidget* parent, ListFontSettings& font,
                   const std::function<void(const QString&)>& status)
{
    // MyFontBox writes into these copies, so font stays untouched until the result is known.
    QString name = font.Font;
    QString size = QString::number(font.Size);
    bool bold = font.Bold;
    bool italic = font.Italic;
    bool underline = font.Underline;
    bool strikethru = font.Strikethru;
    int result = 0;
    MyFontBox(parent, u"Fonts"_s, name, size, ListFontMaxSize, bold, italic, underline, strikethru,
              result);
    if (result != 1) {
        return result;
    }

    // The setting takes the string the lookup returns, not the one that was typed.
    if (const std::optional<QString> installed = InstalledFontName(name)) {
        font.Font = *installed;
    } else if (name.isEmpty()) {
        status(u"No font name was given; the zone list keeps the font \"%1\"."_s.arg(font.Font));
    } else {
        status(u"The font \"%1\" is not installed; the zone list keeps the font \"%2\"."_s.arg(
            name, font.Font));
    }
    // ListFontMaxSize plays no part in this test. When name and size are both refused, status is
    // called twice.
    if (const std::optional<double> points = FontSizeFromText(size)) {
        font.Size = *points;
    } else {
        status(u"The font size \"%1\" is not a number of points from above 0 to %2; the zone "
               "list keeps the size %3."_s.arg(size, QString::number(LargestFontSize),
                                               QString::number(font.Size)));
    }
    // The styles are taken over even when the name or size was refused, and the result is still 1.
    font.Bold = bold;
    font.Italic = italic;
    font.Underline = underline;
    font.Strikethru = strikethru;
    return result;
}

} // namespace zonarium
