#include "appearance/ListFontDialog.h"

#include "appearance/FixedDialog.h"
#include "appearance/FontChoice.h"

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

QCheckBox* makeCheckBox(QWidget* parent, const QString& name, const QString& caption, int left,
                        int top)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->adjustSize();
    box->move(ToPixels(left), ToPixels(top));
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
    combo->setGeometry(ToPixels(place));
    return combo;
}

} // namespace

ListFontDialog::ListFontDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"ListFontDialog"_s);
    setModal(true);

    L1 = new QLabel(u"Font Type:"_s, this);
    L1->setObjectName(u"L1"_s);
    PlaceLabel(*L1, 135, 150);
    m_fontNameBox = makeEditableCombo(this, u"fontNameBox"_s, {120, 375, 3270, 315});

    L2 = new QLabel(u"Size:"_s, this);
    L2->setObjectName(u"L2"_s);
    PlaceLabel(*L2, 3495, 150);
    m_fontSizeBox = makeEditableCombo(this, u"fontSizeBox"_s, {3480, 375, 825, 315});

    m_boldBox = makeCheckBox(this, u"boldBox"_s, u"Bold"_s, 195, 870);
    m_italicBox = makeCheckBox(this, u"italicBox"_s, u"Italic"_s, 975, 855);
    m_underlineBox = makeCheckBox(this, u"underlineBox"_s, u"Underlined"_s, 1800, 870);
    m_strikeOutBox = makeCheckBox(this, u"strikeOutBox"_s, u"Strikethru"_s, 3135, 870);

    F1 = new QGroupBox(u"Font Sample"_s, this);
    F1->setObjectName(u"F1"_s);
    F1->setGeometry(ToPixels(TwipsRect{120, 1230, 4455, 1905}));
    m_sampleLabel = new QLabel(u"ABCEDFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz"_s, F1);
    m_sampleLabel->setObjectName(u"sampleLabel"_s);
    m_sampleLabel->setTextFormat(Qt::PlainText);
    m_sampleLabel->setWordWrap(true);
    m_sampleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_sampleLabel->setGeometry(ToPixels(TwipsRect{120, 270, 4215, 1545}));

    m_okButton = new QPushButton(u"OK"_s, this);
    m_okButton->setObjectName(u"okButton"_s);
    m_okButton->setDefault(true);
    m_okButton->setGeometry(ToPixels(TwipsRect{5100, 300, 1350, 360}));
    m_cancelButton = new QPushButton(u"Cancel"_s, this);
    m_cancelButton->setObjectName(u"cancelButton"_s);
    m_cancelButton->setGeometry(ToPixels(TwipsRect{5100, 735, 1350, 360}));

    // activated is a pick from the list (mouse or arrow keys); typing raises nothing.
    connect(m_fontNameBox, &QComboBox::activated, this, &ListFontDialog::UpdateFontSample);
    connect(m_fontSizeBox, &QComboBox::activated, this, &ListFontDialog::UpdateFontSample);
    for (QCheckBox* box : {m_boldBox, m_italicBox, m_underlineBox, m_strikeOutBox}) {
        connect(box, &QCheckBox::toggled, this, &ListFontDialog::UpdateFontSample);
    }
    connect(m_okButton, &QPushButton::clicked, this, &ListFontDialog::confirm);
    connect(m_cancelButton, &QPushButton::clicked, this, &ListFontDialog::cancel);

    SetOuterSizeTwips(*this, FormWidth, FormHeight);
}

void ListFontDialog::UpdateFontSample()
{
    QFont font = m_sampleLabel->font();
    const QString name = m_fontNameBox->currentText();
    if (!name.isEmpty()) {
        font.setFamily(name);
    }
    if (const std::optional<double> size = FontSizeFromText(m_fontSizeBox->currentText())) {
        font.setPointSizeF(*size);
    }
    font.setBold(m_boldBox->isChecked());
    font.setItalic(m_italicBox->isChecked());
    font.setUnderline(m_underlineBox->isChecked());
    font.setStrikeOut(m_strikeOutBox->isChecked());
    m_sampleLabel->setFont(font);
}

void ListFontDialog::confirm()
{
    Tag = u"1"_s;
    hide();
}

void ListFontDialog::cancel()
{
    close();
}

void ListFontDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    SetOuterSizeTwips(*this, FormWidth, FormHeight);
    if (!event->spontaneous()) {
        CentreOnScreen(*this);
    }
}

} // namespace zonarium
