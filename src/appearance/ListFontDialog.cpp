#include "appearance/ListFontDialog.h"

#include "appearance/FixedDialog.h"
#include "appearance/FontChoice.h"
#include "dialogs/DialogButtons.h"
#include "settings/AppSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

constexpr int ListFontMaxSize = 120;

// The hourglass shows while the font list fills and goes before the dialog waits for input.
class BusyCursor final
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

QCheckBox* makeCheckBox(QWidget* parent, const QString& name, const QString& caption, int left,
                        int top)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->adjustSize();
    box->move(toPixels(left), toPixels(top));
    return box;
}

QComboBox* makeEditableCombo(QWidget* parent, const QString& name, const TwipsRect& place)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    // What is typed is only read on OK; it never becomes an entry of the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->setGeometry(toPixels(place));
    return combo;
}

} // namespace

ListFontDialog::ListFontDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"ListFontDialog"_s);
    setModal(true);

    m_fontNameLabel = new QLabel(u"Font Type:"_s, this);
    m_fontNameLabel->setObjectName(u"fontNameLabel"_s);
    placeLabel(*m_fontNameLabel, 135, 150);
    m_fontNameBox = makeEditableCombo(this, u"fontNameBox"_s, {120, 375, 3270, 315});

    m_fontSizeLabel = new QLabel(u"Size:"_s, this);
    m_fontSizeLabel->setObjectName(u"fontSizeLabel"_s);
    placeLabel(*m_fontSizeLabel, 3495, 150);
    m_fontSizeBox = makeEditableCombo(this, u"fontSizeBox"_s, {3480, 375, 825, 315});

    m_boldBox = makeCheckBox(this, u"boldBox"_s, u"Bold"_s, 195, 870);
    m_italicBox = makeCheckBox(this, u"italicBox"_s, u"Italic"_s, 975, 855);
    m_underlineBox = makeCheckBox(this, u"underlineBox"_s, u"Underlined"_s, 1800, 870);
    m_strikeOutBox = makeCheckBox(this, u"strikeOutBox"_s, u"Strikethru"_s, 3135, 870);

    m_fontSampleGroup = new QGroupBox(u"Font Sample"_s, this);
    m_fontSampleGroup->setObjectName(u"fontSampleGroup"_s);
    m_fontSampleGroup->setGeometry(toPixels(TwipsRect{120, 1230, 4455, 1905}));
    m_sampleLabel =
        new QLabel(u"ABCEDFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz"_s, m_fontSampleGroup);
    m_sampleLabel->setObjectName(u"sampleLabel"_s);
    m_sampleLabel->setTextFormat(Qt::PlainText);
    m_sampleLabel->setWordWrap(true);
    m_sampleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_sampleLabel->setGeometry(toPixels(TwipsRect{120, 270, 4215, 1545}));

    const OkCancelButtons buttons =
        addOkCancelButtons(*this, toPixels(TwipsRect{5100, 300, 1350, 360}),
                           toPixels(TwipsRect{5100, 735, 1350, 360}));
    m_okButton = buttons.ok;
    m_cancelButton = buttons.cancel;

    // activated is a pick from the list (mouse or arrow keys); typing raises nothing.
    connect(m_fontNameBox, &QComboBox::activated, this, &ListFontDialog::updateFontSample);
    connect(m_fontSizeBox, &QComboBox::activated, this, &ListFontDialog::updateFontSample);
    for (QCheckBox* box : {m_boldBox, m_italicBox, m_underlineBox, m_strikeOutBox}) {
        connect(box, &QCheckBox::toggled, this, &ListFontDialog::updateFontSample);
    }

    setOuterSizeTwips(*this, FormWidth, FormHeight);
}

std::optional<FontChoice> ListFontDialog::getFont(QWidget* parent, const QString& title,
                                                  const FontChoice& initial, int maxSize)
{
    // A new dialog per call, so nothing picked survives from an earlier choice.
    ListFontDialog dialog(parent);
    {
        const BusyCursor busy;
        dialog.setWindowTitle(title);
        dialog.setChoice(initial, maxSize);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.choice();
}

void ListFontDialog::setChoice(const FontChoice& choice, int maxSize)
{
    m_fontNameBox->addItems(installedFontNames());
    int named = -1;
    for (int i = 0; i < m_fontNameBox->count(); ++i) {
        if (QString::compare(m_fontNameBox->itemText(i), choice.name, Qt::CaseInsensitive) == 0) {
            named = i;
            break;
        }
    }
    // Filling the box selected its first name; an unknown font leaves the box empty.
    m_fontNameBox->setCurrentIndex(named);
    if (named >= 0) {
        updateFontSample();
    }

    QStringList sizes;
    for (int size = 1; size <= maxSize; ++size) {
        sizes.append(QString::number(size));
    }
    m_fontSizeBox->addItems(sizes);
    m_fontSizeBox->setEditText(choice.size);

    m_boldBox->setChecked(choice.bold);
    m_italicBox->setChecked(choice.italic);
    m_underlineBox->setChecked(choice.underline);
    m_strikeOutBox->setChecked(choice.strikeOut);
    // The sample starts out as the boxes stand, whichever styles happen to be on.
    updateFontSample();
}

FontChoice ListFontDialog::choice() const
{
    return {m_fontNameBox->currentText(), m_fontSizeBox->currentText(),
            m_boldBox->isChecked(),       m_italicBox->isChecked(),
            m_underlineBox->isChecked(),  m_strikeOutBox->isChecked()};
}

void ListFontDialog::updateFontSample()
{
    QFont font = m_sampleLabel->font();
    const QString name = m_fontNameBox->currentText();
    if (!name.isEmpty()) {
        font.setFamily(name);
    }
    if (const std::optional<double> size = fontSizeFromText(m_fontSizeBox->currentText())) {
        font.setPointSizeF(*size);
    }
    font.setBold(m_boldBox->isChecked());
    font.setItalic(m_italicBox->isChecked());
    font.setUnderline(m_underlineBox->isChecked());
    font.setStrikeOut(m_strikeOutBox->isChecked());
    m_sampleLabel->setFont(font);
}

void ListFontDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    setOuterSizeTwips(*this, FormWidth, FormHeight);
    if (!event->spontaneous()) {
        centreOnScreen(*this);
    }
}

bool chooseListFont(QWidget* parent, ListFontSettings& font,
                    const std::function<void(const QString&)>& status)
{
    const std::optional<FontChoice> chosen =
        ListFontDialog::getFont(parent, u"Fonts"_s,
                                {font.font, QString::number(font.size), font.bold, font.italic,
                                 font.underline, font.strikethru},
                                ListFontMaxSize);
    if (!chosen) {
        return false;
    }

    if (const std::optional<QString> installed = installedFontName(chosen->name)) {
        font.font = *installed;
    } else if (chosen->name.isEmpty()) {
        status(u"No font name was given; the zone list keeps the font \"%1\"."_s.arg(font.font));
    } else {
        status(u"The font \"%1\" is not installed; the zone list keeps the font \"%2\"."_s.arg(
            chosen->name, font.font));
    }
    if (const std::optional<double> points = fontSizeFromText(chosen->size)) {
        font.size = *points;
    } else {
        status(u"The font size \"%1\" is not a number of points from above 0 to %2; the zone "
               "list keeps the size %3."_s.arg(chosen->size, QString::number(LargestFontSize),
                                               QString::number(font.size)));
    }
    font.bold = chosen->bold;
    font.italic = chosen->italic;
    font.underline = chosen->underline;
    font.strikethru = chosen->strikeOut;
    return true;
}

} // namespace zonarium
