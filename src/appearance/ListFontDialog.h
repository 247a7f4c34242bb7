#pragma once

#include "appearance/FontChoice.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace zonarium {

struct ListFontSettings;

// The font dialog: a font name and size, four styles and a sample that shows them. The sample
// follows what is picked or ticked, never what is typed.
class ListFontDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit ListFontDialog(QWidget* parent = nullptr);

    // Lets the user pick a font in a fresh modal dialog captioned title, offering the sizes 1
    // to maxSize. Returns the choice after OK; nothing after Cancel, Esc or a close.
    static std::optional<FontChoice> getFont(QWidget* parent, const QString& title,
                                             const FontChoice& initial, int maxSize);

    // Closes the dialog with OK unless the size box holds no size it offers; then the dialog
    // says so and stays.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setChoice(const FontChoice& choice, int maxSize);
    FontChoice choice() const;
    // Whether the size box holds a size from 1 to the largest it offers.
    bool sizeFits() const;
    // Copies the name, size and styles to the sample; a name or size that cannot be used
    // leaves that part of the sample as it was.
    void updateFontSample();

    QLabel* m_fontNameLabel = nullptr;
    QComboBox* m_fontNameBox = nullptr;
    QLabel* m_fontSizeLabel = nullptr;
    QComboBox* m_fontSizeBox = nullptr;
    QCheckBox* m_boldBox = nullptr;
    QCheckBox* m_italicBox = nullptr;
    QCheckBox* m_underlineBox = nullptr;
    QCheckBox* m_strikeOutBox = nullptr;
    QGroupBox* m_fontSampleGroup = nullptr;
    QLabel* m_sampleLabel = nullptr;
    QLabel* m_sizeErrorLabel = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    int m_maxSize = 1;
};

// Options > Fonts...: asks for the zone list's font, starting from font, and writes the choice
// back into font. A name that no installed font has leaves the font as it was and says so
// through status. Returns whether OK was pressed.
bool chooseListFont(QWidget* parent, ListFontSettings& font,
                    const std::function<void(const QString&)>& status);

} // namespace zonarium
