// The stand-in game's subspace.exe: like the game's own launcher, it starts the subspace.bin
// beside it, in the same working folder, and ends.
#include <windows.h>

#include <string>

int main()
{
    char own[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, own, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return 1;
    }
    std::string game(own, length);
    game.replace(game.find_last_of('\\') + 1, std::string::npos, "subspace.bin");

    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(game.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return 2;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}
