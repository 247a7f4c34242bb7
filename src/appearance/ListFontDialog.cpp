/*
 * Lets the user pick a font name, size and styles with a live sample, then writes the result into
 * the list's font settings. getFont fills a dialog through setChoice, runs it and reads choice
 * after OK. Picks from the lists and style changes redraw the sample, while typed text waits for
 * the next of these or for OK. accept refuses a size out of range, so the dialog stays open until
 * the size fits or the user cancels; the name is checked only afterwards, in chooseListFont.
 */
#include "appearance/ListFontDialog.h"

#include "appearance/FontChoice.h"
#include "dialogs/DialogButtons.h"
#include "dialogs/DialogPlacement.h"
#include "settings/AppSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

// Used both for the sizes offered and for reading the chosen one back, so the two limits cannot
// drift apart.
constexpr int ListFontMaxSize = 120;

// The hourglass shows while the font list fills and goes before the dialog waits for input.
class BusyCursor final
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    // Override cursors form a stack, and a copy would pop it a second time.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

QCheckBox* makeCheckBox(QWidget* parent, const QString& name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QComboBox* makeEditableCombo(QWidget* parent, const QString& name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    // What is typed is only read on OK; it never becomes an entry of the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // An editable combo box completes typed text from its list by default, which would alter a
    // name while it is typed. The completer belongs to the line edit, so this has to follow
    // setEditable.
    combo->setCompleter(nullptr);
    // The longest family name would make the box as wide as the screen.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return combo;
}

} // namespace

ListFontDialog::ListFontDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"ListFontDialog"_s);
    setModal(true);

    m_fontNameLabel = makeLabel(this, u"fontNameLabel"_s, u"Font Type:"_s);
    m_fontNameBox = makeEditableCombo(this, u"fontNameBox"_s);
    // With the size policy set in makeEditableCombo this length decides the width, not the names
    // in the list.
    m_fontNameBox->setMinimumContentsLength(24);
    m_fontSizeLabel = makeLabel(this, u"fontSizeLabel"_s, u"Size:"_s);
    m_fontSizeBox = makeEditableCombo(this, u"fontSizeBox"_s);
    m_fontSizeBox->setMinimumContentsLength(4);

    m_boldBox = makeCheckBox(this, u"boldBox"_s, u"Bold"_s);
    m_italicBox = makeCheckBox(this, u"italicBox"_s, u"Italic"_s);
    m_underlineBox = makeCheckBox(this, u"underlineBox"_s, u"Underlined"_s);
    m_strikeOutBox = makeCheckBox(this, u"strikeOutBox"_s, u"Strikethru"_s);

    m_sizeErrorLabel = makeLabel(this, u"sizeErrorLabel"_s, QString());
    m_sizeErrorLabel->setTextFormat(Qt::PlainText);
    m_sizeErrorLabel->hide();

    m_fontSampleGroup = new QGroupBox(u"Font Sample"_s, this);
    m_fontSampleGroup->setObjectName(u"fontSampleGroup"_s);
    m_sampleLabel =
        new QLabel(u"ABCEDFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz"_s, m_fontSampleGroup);
    m_sampleLabel->setObjectName(u"sampleLabel"_s);
    m_sampleLabel->setTextFormat(Qt::PlainText);
    m_sampleLabel->setWordWrap(true);
    m_sampleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The sample's own font never resizes the dialog: a large one is shown in part.
    m_sampleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // The label's ignored size policy asks for no room of its own, so this minimum of six lines in
    // the dialog's font is what keeps the sample visible.
    m_sampleLabel->setMinimumHeight(fontMetrics().lineSpacing() * 6);
    auto* sampleLayout = new QVBoxLayout(m_fontSampleGroup);
    sampleLayout->addWidget(m_sampleLabel);

    const OkCancelButtons buttons = addOkCancelButtons(*this, QRect(), QRect());
    m_okButton = buttons.ok;
    m_cancelButton = buttons.cancel;

    auto* fields = new QGridLayout;
    fields->addWidget(m_fontNameLabel, 0, 0);
    fields->addWidget(m_fontNameBox, 1, 0);
    fields->addWidget(m_fontSizeLabel, 0, 1);
    fields->addWidget(m_fontSizeBox, 1, 1);
    fields->setColumnStretch(0, 1);
    auto* styles = new QHBoxLayout;
    for (QCheckBox* box : {m_boldBox, m_italicBox, m_underlineBox, m_strikeOutBox}) {
        styles->addWidget(box);
    }
    styles->addStretch();
    auto* choices = new QVBoxLayout;
    choices->addLayout(fields);
    choices->addLayout(styles);
    choices->addWidget(m_sizeErrorLabel);
    choices->addWidget(m_fontSampleGroup, 1);
    auto* buttonColumn = new QVBoxLayout;
    buttonColumn->addWidget(m_okButton);
    buttonColumn->addWidget(m_cancelButton);
    buttonColumn->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(choices, 1);
    layout->addSpacing(fontMetrics().averageCharWidth() * 3);
    layout->addLayout(buttonColumn);
    // The size follows the contents, so the dialog grows by a line when the size error appears and
    // shrinks again when it goes.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // activated is a pick from the list (mouse or arrow keys); typing raises nothing.
    connect(m_fontNameBox, &QComboBox::activated, this, &ListFontDialog::updateFontSample);
    connect(m_fontSizeBox, &QComboBox::activated, this, &ListFontDialog::updateFontSample);
    for (QCheckBox* box : {m_boldBox, m_italicBox, m_underlineBox, m_strikeOutBox}) {
        connect(box, &QCheckBox::toggled, this, &ListFontDialog::updateFontSample);
    }
    // A shown size error goes as soon as the size is put right.
    connect(m_fontSizeBox, &QComboBox::editTextChanged, this, [this] {
        if (m_sizeErrorLabel->isVisible() && sizeFits()) {
            m_sizeErrorLabel->hide();
        }
    });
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

// Meant for a freshly built dialog: the entries are appended to both lists, so a second call would
// list them twice.
void ListFontDialog::setChoice(const FontChoice& choice, int maxSize)
{
    // Has to come first, because setting the style boxes below runs updateFontSample, which reads
    // the size against this limit.
    m_maxSize = maxSize;
    m_fontNameBox->addItems(installedFontNames());
    // A font that is not installed is drawn in a substitute, and the box names that one.
    const QString shown = installedFontName(choice.name)
                              .value_or(familyWithoutFoundry(QFontInfo(QFont(choice.name)).family()));
    const int named = m_fontNameBox->findText(shown, Qt::MatchFixedString);
    // An index of -1 empties the text, so a name that is not in the list has to be written after
    // this line.
    m_fontNameBox->setCurrentIndex(named);
    if (named < 0) {
        m_fontNameBox->setEditText(shown);
    }

    QStringList sizes;
    for (int size = 1; size <= maxSize; ++size) {
        sizes.append(QString::number(size));
    }
    m_fontSizeBox->addItems(sizes);
    // Written as text, not picked by index, so a size such as 9.5 is kept although the list holds
    // whole numbers only.
    m_fontSizeBox->setEditText(choice.size);

    m_boldBox->setChecked(choice.bold);
    m_italicBox->setChecked(choice.italic);
    m_underlineBox->setChecked(choice.underline);
    m_strikeOutBox->setChecked(choice.strikeOut);
    // The sample starts out as the boxes stand, whichever styles happen to be on.
    updateFontSample();
}

// The values fill FontChoice by position. Its four styles are all bool, so a changed order there
// would swap them here without a compile error.
FontChoice ListFontDialog::choice() const
{
    return {m_fontNameBox->currentText(), m_fontSizeBox->currentText(),
            m_boldBox->isChecked(),       m_italicBox->isChecked(),
            m_underlineBox->isChecked(),  m_strikeOutBox->isChecked()};
}

void ListFontDialog::updateFontSample()
{
    // Starts from the font the sample has now, so an empty name or an unusable size leaves the
    // last good one in place.
    QFont font = m_sampleLabel->font();
    const QString name = m_fontNameBox->currentText();
    if (!name.isEmpty()) {
        font.setFamily(name);
    }
    if (const std::optional<double> size = fontSizeFromText(m_fontSizeBox->currentText(), m_maxSize)) {
        font.setPointSizeF(*size);
    }
    font.setBold(m_boldBox->isChecked());
    font.setItalic(m_italicBox->isChecked());
    font.setUnderline(m_underlineBox->isChecked());
    font.setStrikeOut(m_strikeOutBox->isChecked());
    m_sampleLabel->setFont(font);
}

bool ListFontDialog::sizeFits() const
{
    return fontSizeFromText(m_fontSizeBox->currentText(), m_maxSize).has_value();
}

void ListFontDialog::accept()
{
    // Returning before QDialog::accept keeps exec running. With a limit of 120, the texts 0 and
    // 121 are refused while 1 and 120 pass.
    if (!sizeFits()) {
        m_sizeErrorLabel->setText(u"The size must be a number from 1 to %1."_s.arg(m_maxSize));
        m_sizeErrorLabel->show();
        m_fontSizeBox->setFocus();
        // With the whole text selected, the next key typed replaces the wrong size. The line edit
        // exists because the box was made editable.
        m_fontSizeBox->lineEdit()->selectAll();
        return;
    }
    QDialog::accept();
}

void ListFontDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred only when the program shows the dialog, not when the window system brings it back,
    // so a place the user chose is kept.
    if (!event->spontaneous()) {
        centreOnScreen(*this);
    }
}

// The settings change only after OK. True means that size and styles were taken over, even if the
// name could not be used and the old font stays; status then says so. status must hold a function,
// since calling an empty std::function throws.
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

    // Stores the installed spelling, so a typed "arial" becomes "Arial" where that is the
    // installed name.
    if (const std::optional<QString> installed = installedFontName(chosen->name)) {
        font.font = *installed;
    } else if (chosen->name.isEmpty()) {
        status(u"No font name was given; the zone list keeps the font \"%1\"."_s.arg(font.font));
    } else {
        // Both names go in with a single arg call, so a typed name that itself contains %2 is
        // shown as it is.
        status(u"The font \"%1\" is not installed; the zone list keeps the font \"%2\"."_s.arg(
            chosen->name, font.font));
    }
    // The dialog closes with OK only on a size it offers.
    font.size = fontSizeFromText(chosen->size, ListFontMaxSize).value_or(font.size);
    font.bold = chosen->bold;
    font.italic = chosen->italic;
    font.underline = chosen->underline;
    font.strikethru = chosen->strikeOut;
    return true;
}

} // namespace zonarium
