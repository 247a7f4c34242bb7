/*
 * Tells whether a file is a 32-bit x86 Windows program by reading only its start. The file check
 * hands those bytes to the header parser, which bounds each read before making it.
 */
#include "game/WindowsProgram.h"

#include <QFile>

namespace zonarium {

namespace {

// The PE header sits near the start of every real program; a larger offset is not one.
constexpr qsizetype MaxHeaderOffset = 4096;

quint32 little(QByteArrayView bytes, qsizetype at, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<quint8>(bytes.at(at + i));
    }
    return value;
}

} // namespace

std::optional<quint16> peMachine(QByteArrayView head)
{
    if (head.size() < 0x40 || !head.startsWith("MZ")) {
        return std::nullopt;
    }
    const quint32 offset = little(head, 0x3C, 4);
    // The 6 is the four signature bytes plus the two of the machine field, so both later reads
    // stay inside head.
    if (offset > MaxHeaderOffset || head.size() < static_cast<qsizetype>(offset) + 6 ||
        head.sliced(offset, 4) != QByteArrayView("PE\0\0", 4)) {
        return std::nullopt;
    }
    return static_cast<quint16>(little(head, offset + 4, 2));
}

bool is32BitWindowsProgram(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    // Reads just enough for a header at the largest offset allowed, 4096 + 6 bytes.
    return peMachine(file.read(MaxHeaderOffset + 6)) == PeMachineI386;
}

} // namespace zonarium
