#include "core/ListedIn.h"

namespace zonarium {

bool IsListedIn(QStringView name, QStringView text)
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
    if (m_empty) {
        return false;
    }
    if (name.isEmpty()) {
        return true;
    }
    return m_lowered.contains(name.toString().toLower(), Qt::CaseSensitive);
}

} // namespace zonarium
