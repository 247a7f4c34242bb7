// Checks the "listed in" rule on arbitrary names and texts: the one-off check and the
// prepared text must agree, and the obvious cases must hold.
#include "FuzzSupport.h"
#include "core/ListedIn.h"

#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>

using zonarium::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zonarium;
    // The input is "name\0text"; without a 0 byte it is all name and the text is empty.
    const QByteArrayView bytes = fuzz::InputBytes(data, size);
    const qsizetype split = bytes.indexOf('\0');
    const QString name = QString::fromUtf8(split < 0 ? bytes : bytes.first(split));
    const QString text = split < 0 ? QString() : QString::fromUtf8(bytes.sliced(split + 1));

    const bool listed = isListedIn(name, text);
    Require(listed == ListedInText(text).contains(name));
    Require(!isListedIn(name, QString()));
    if (!text.isEmpty()) {
        Require(isListedIn(text, text));
        Require(isListedIn(QString(), text));
    }
    if (!name.isEmpty()) {
        Require(isListedIn(name, name));
    }
    return 0;
}
