// Reads arbitrary bytes as the start of a Windows program: the machine of its PE header is
// read from them or refused, never past their end.
#include "FuzzSupport.h"
#include "game/WindowsProgram.h"

using namespace zonarium;
using namespace zonarium::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView input = InputBytes(data, size);
    const std::optional<quint16> machine = peMachine(input);
    // Only bytes that start as a program and name "PE\0\0" give a machine.
    Require(!machine || (input.startsWith("MZ") && input.size() >= 0x40));
    return 0;
}
