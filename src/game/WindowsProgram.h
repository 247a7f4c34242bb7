#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace zonarium {

inline constexpr quint16 PeMachineI386 = 0x014C;
inline constexpr quint16 PeMachineAmd64 = 0x8664;

// The machine field of a Windows program's PE header (the two bytes after "PE\0\0", found at
// the offset stored at 0x3C), read from the file's first bytes; none when they are not one.
std::optional<quint16> peMachine(QByteArrayView head);

// Whether the file is a 32-bit x86 Windows program, which a Wine without its 32-bit part
// cannot run.
bool is32BitWindowsProgram(const QString& path);

} // namespace zonarium
