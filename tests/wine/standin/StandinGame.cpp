// The stand-in game's subspace.bin: a window of the game's class and title that records, in
// standin-record.txt of its working folder, what the game is handed at start (its working
// folder, the bytes of Favorite.lst, three registry values read through the registry functions)
// and the Enter key and WM_CLOSE it receives. On entering a zone it stores the player name it was
// handed with " in zone" added, as the game stores what the player typed at its login. Texts are
// hex, so the record's lines keep their shape whatever the bytes.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

FILE* g_record = nullptr;

void Record(const std::string& line)
{
    std::fputs((line + "\n").c_str(), g_record);
    std::fflush(g_record);
}

std::string Hex(const std::string& bytes)
{
    static const char Digits[] = "0123456789abcdef";
    std::string text = bytes.empty() ? "-" : "";
    for (const unsigned char byte : bytes) {
        text += Digits[byte >> 4];
        text += Digits[byte & 0x0F];
    }
    return text;
}

void RecordFavorites()
{
    FILE* file = std::fopen("Favorite.lst", "rb");
    if (file == nullptr) {
        return Record("favorite missing");
    }
    std::string bytes;
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, read);
    }
    std::fclose(file);
    Record("favorite " + Hex(bytes));
}

const char DialogKey[] = "Software\\Virgin\\SubSpace\\Dialog";
std::string g_playerName;

// The value's bytes, or "missing" recorded and false.
bool ReadValue(const char* key, const char* name, DWORD& type, std::string& bytes)
{
    HKEY opened = nullptr;
    char data[1024];
    DWORD size = sizeof data;
    LONG status = RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_QUERY_VALUE, &opened);
    if (status == ERROR_SUCCESS) {
        status =
            RegQueryValueExA(opened, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
        RegCloseKey(opened);
    }
    if (status != ERROR_SUCCESS) {
        Record(std::string(name) + " missing");
        return false;
    }
    bytes.assign(data, size);
    return true;
}

std::string RecordValue(const char* key, const char* name)
{
    DWORD type = 0;
    std::string bytes;
    if (ReadValue(key, name, type, bytes)) {
        Record(std::string(name) + " " + std::to_string(type) + " " + Hex(bytes));
    }
    return bytes;
}

void StorePlayerName()
{
    const std::string name = g_playerName.substr(0, g_playerName.find('\0')) + " in zone";
    HKEY opened = nullptr;
    if (RegCreateKeyA(HKEY_CURRENT_USER, DialogKey, &opened) != ERROR_SUCCESS) {
        return Record("store failed");
    }
    const LONG status =
        RegSetValueExA(opened, "PlayerName", 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                       static_cast<DWORD>(name.size() + 1));
    RegCloseKey(opened);
    if (status != ERROR_SUCCESS) {
        Record("store failed");
    }
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) {
            // Enter at the menus goes into the zone, as the game does when it leaves its menus
            // for the full screen; Enter in the zone goes back to the menus.
            const bool inZone = (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
            if (!inZone) {
                StorePlayerName();
            }
            Record("enter");
            SetWindowPos(window, inZone ? HWND_NOTOPMOST : HWND_TOPMOST, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE);
        }
        return 0;
    case WM_CLOSE:
        Record("close");
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// Stands in for the game's sound and drawing threads, whose priority must follow the game's.
DWORD WINAPI IdleThread(LPVOID)
{
    for (;;) {
        Sleep(50);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    g_record = std::fopen("standin-record.txt", "wb");
    if (g_record == nullptr) {
        return 1;
    }
    char folder[MAX_PATH] = {};
    const DWORD length = GetCurrentDirectoryA(MAX_PATH, folder);
    Record("folder " + Hex(std::string(folder, length < MAX_PATH ? length : 0)));
    RecordFavorites();
    g_playerName = RecordValue(DialogKey, "PlayerName");
    RecordValue(DialogKey, "PlayerPassword");
    RecordValue("Software\\Virgin\\SubSpace\\Messages", "ChatName");

    for (int i = 0; i < 2; ++i) {
        CreateThread(nullptr, 0, IdleThread, nullptr, 0, nullptr);
    }

    // All of the above is recorded before the window exists: whoever finds the window finds
    // the record of the start whole.
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "subspaceclass";
    if (RegisterClassA(&windowClass) == 0) {
        Record("no window class");
        return 2;
    }
    const HWND window = CreateWindowExA(0, "subspaceclass", "subspace(tm) v1.35",
                                        WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 640, 480,
                                        nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        Record("no window");
        return 3;
    }
    ShowWindow(window, SW_SHOW);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    Record("ended");
    std::fclose(g_record);
    return 0;
}
