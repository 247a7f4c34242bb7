#include "core/ListedIn.h"

namespace zonarium {

bool isListedIn(QStringView name, QStringView text)
{
    return ListedInText(text).contains(name);
}

// Emptiness is judged on the text as given: lower-casing never empties a text, but the
// rule is about what the user typed.
ListedInText::ListedInText(QStringView text)
    : m_lowered(text.toString().toLower()), m_empty(text.isEmpty())
{
}

bool ListedInText::contains(QStringView name) const
{
    return !m_empty && containsLowered(name.toString().toLower());
}

bool ListedInText::containsLowered(QStringView loweredName) const
{
    if (m_empty) {
        return false;
    }
    return loweredName.isEmpty() || m_lowered.contains(loweredName, Qt::CaseSensitive);
}

} // namespace zonarium
