/*
 * Builds a font dialog of fixed size from hand-placed widgets and keeps its sample in step with
 * the boxes. Picks and ticks all lead to UpdateFontSample, which reads every box anew. OK leaves
 * "1" in Tag and hides the window, while Cancel closes it with Tag as it was. The caller therefore
 * reads Tag and the boxes after the window has gone but before the object is destroyed.
 */
#include "appearance/frmMyFontBox.h"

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
    // Only the place comes from the layout; the size follows the caption in the font in use.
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
    // The completer of an editable box would add the rest of a list entry to what is typed. It can
    // only be removed after setEditable, which creates the line edit it belongs to.
    combo->setCompleter(nullptr);
    combo->setGeometry(ToPixels(place));
    return combo;
}

} // namespace

frmMyFontBox::frmMyFontBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmMyFontBox"_s);
    setModal(true);

    L1 = new QLabel(u"Font Type:"_s, this);
    L1->setObjectName(u"L1"_s);
    PlaceLabel(*L1, 135, 150);
    cmbFontName = makeEditableCombo(this, u"cmbFontName"_s, {120, 375, 3270, 315});

    L2 = new QLabel(u"Size:"_s, this);
    L2->setObjectName(u"L2"_s);
    PlaceLabel(*L2, 3495, 150);
    cmbFontSize = makeEditableCombo(this, u"cmbFontSize"_s, {3480, 375, 825, 315});

    chkFontBold = makeCheckBox(this, u"chkFontBold"_s, u"Bold"_s, 195, 870);
    chkFontItalic = makeCheckBox(this, u"chkFontItalic"_s, u"Italic"_s, 975, 855);
    chkFontUnderline = makeCheckBox(this, u"chkFontUnderline"_s, u"Underlined"_s, 1800, 870);
    chkFontStrikeThru = makeCheckBox(this, u"chkFontStrikeThru"_s, u"Strikethru"_s, 3135, 870);

    F1 = new QGroupBox(u"Font Sample"_s, this);
    F1->setObjectName(u"F1"_s);
    F1->setGeometry(ToPixels(TwipsRect{120, 1230, 4455, 1905}));
    lblFontSample = new QLabel(u"ABCEDFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz"_s, F1);
    lblFontSample->setObjectName(u"lblFontSample"_s);
    lblFontSample->setTextFormat(Qt::PlainText);
    lblFontSample->setWordWrap(true);
    lblFontSample->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Counted from the corner of F1, not of the dialog: 120, 270 here is 240, 1500 in the window.
    lblFontSample->setGeometry(ToPixels(TwipsRect{120, 270, 4215, 1545}));

    cmdOK = new QPushButton(u"OK"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    // Enter presses OK unless another button has the focus.
    cmdOK->setDefault(true);
    cmdOK->setGeometry(ToPixels(TwipsRect{5100, 300, 1350, 360}));
    cmdCancel = new QPushButton(u"Cancel"_s, this);
    cmdCancel->setObjectName(u"cmdCancel"_s);
    cmdCancel->setGeometry(ToPixels(TwipsRect{5100, 735, 1350, 360}));

    // activated is a pick from the list (mouse or arrow keys); typing raises nothing.
    connect(cmbFontName, &QComboBox::activated, this, &frmMyFontBox::UpdateFontSample);
    connect(cmbFontSize, &QComboBox::activated, this, &frmMyFontBox::UpdateFontSample);
    for (QCheckBox* box : {chkFontBold, chkFontItalic, chkFontUnderline, chkFontStrikeThru}) {
        // Unlike activated, toggled is also raised when code changes a box. Setting a style from
        // outside refreshes the sample at once, while setting the name or size needs a call to
        // UpdateFontSample.
        connect(box, &QCheckBox::toggled, this, &frmMyFontBox::UpdateFontSample);
    }
    connect(cmdOK, &QPushButton::clicked, this, &frmMyFontBox::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMyFontBox::cmdCancel_Click);

    SetOuterSizeTwips(*this, FormWidth, FormHeight);
}

void frmMyFontBox::UpdateFontSample()
{
    // Starting from the sample's present font is what keeps the old family or size when its box is
    // skipped below. Text typed earlier is read here too, at the next pick or tick.
    QFont font = lblFontSample->font();
    const QString name = cmbFontName->currentText();
    if (!name.isEmpty()) {
        font.setFamily(name);
    }
    if (const std::optional<double> size = FontSizeFromText(cmbFontSize->currentText())) {
        font.setPointSizeF(*size);
    }
    font.setBold(chkFontBold->isChecked());
    font.setItalic(chkFontItalic->isChecked());
    font.setUnderline(chkFontUnderline->isChecked());
    font.setStrikeOut(chkFontStrikeThru->isChecked());
    lblFontSample->setFont(font);
}

void frmMyFontBox::cmdOK_Click()
{
    // Hiding ends exec() without setting a result, so exec() returns 0 just as after Cancel; Tag
    // alone tells the two apart.
    Tag = u"1"_s;
    hide();
}

void frmMyFontBox::cmdCancel_Click()
{
    // Takes the same way out as the window's close box and leaves Tag empty.
    close();
}

void frmMyFontBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    SetOuterSizeTwips(*this, FormWidth, FormHeight);
    // A spontaneous show comes from the window system, for instance on restoring a minimised
    // window; centring then would undo the place the user gave it.
    if (!event->spontaneous()) {
        CentreOnScreen(*this);
    }
}

} // namespace zonarium
