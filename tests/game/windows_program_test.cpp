// The machine of a Windows program, read from its header bytes.
#include "game/WindowsProgram.h"

#include <gtest/gtest.h>

using namespace zonarium;

namespace {

// Builds a minimal program image: zero bytes with "MZ" at the start, the header's offset at 0x3C
// with the lowest byte first, and at that offset the signature followed by the two machine bytes.
QByteArray Program(quint32 headerAt, QByteArray machine, qsizetype size = 0x200)
{
    QByteArray bytes(size, '\0');
    bytes.replace(0, 2, "MZ");
    for (int i = 0; i < 4; ++i) {
        bytes[0x3C + i] = static_cast<char>((headerAt >> (8 * i)) & 0xFF);
    }
    // Signature and machine take 4 + 2 bytes, so in 0x200 bytes the last offset that fits is
    // 0x1FA: 0x1FA + 6 = 0x200, while 0x1FB ends one byte too far.
    if (headerAt + 6 <= static_cast<quint32>(size)) {
        bytes.replace(static_cast<qsizetype>(headerAt), 6,
                      QByteArray(QByteArray("PE\0\0", 4) + machine));
    }
    return bytes;
}

TEST(WindowsProgram, MachineOfThePeHeader)
{
    struct Case
    {
        const char* what;
        QByteArray bytes;
        std::optional<quint16> machine;
    };
    // The machine is stored with its low byte first, so 4c 01 means 0x014c. The last row ends long
    // before 0x3C, where the header's offset would be read.
    const Case cases[] = {
        {"32-bit x86", Program(0x80, QByteArray("\x4c\x01", 2)), PeMachineI386},
        {"x86-64", Program(0x80, QByteArray("\x64\x86", 2)), PeMachineAmd64},
        {"header at the end", Program(0x1FA, QByteArray("\x4c\x01", 2)), PeMachineI386},
        {"header past the end", Program(0x1FB, QByteArray("\x4c\x01", 2)), std::nullopt},
        {"offset of 4 GiB", Program(0xFFFFFFFF, {}), std::nullopt},
        {"no MZ", Program(0x80, QByteArray("\x4c\x01", 2)).replace(0, 2, "ZM"), std::nullopt},
        {"no PE", Program(0x80, QByteArray("\x4c\x01", 2)).replace(0x80, 2, "NE"), std::nullopt},
        {"too short", QByteArray("MZ"), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(peMachine(c.bytes), c.machine) << c.what;
    }
}

} // namespace
