#pragma once

#include <QString>
#include <QStringView>

namespace zonarium {

// A zone name is listed in a text when the lower-cased text contains the lower-cased name.
// An empty name is listed in every non-empty text; nothing is listed in an empty text.
bool isListedIn(QStringView name, QStringView text);

// The same rule for many names against one text: the text is lower-cased only once.
class ListedInText
{
public:
    explicit ListedInText(QStringView text);

    bool contains(QStringView name) const;
    // The same for a name the caller has lower-cased already (to test it against several texts).
    bool containsLowered(QStringView loweredName) const;

private:
    QString m_lowered;
    bool m_empty;
};

} // namespace zonarium
