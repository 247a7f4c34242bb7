// The Windows side of the program: a console program run under Wine in the game's prefix that
// reaches what only a Win32 process sees (the game's window, the registry the Wine server keeps
// in memory). One request line in, one reply line out; the protocol is described in
// src/wine/HelperProtocol.h. Every text travels hex-encoded, so no byte of a key, a value name
// or a value can change the shape of a line.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The number after ERR is a Win32 error code: these two cover requests refused here, and failed
// registry calls pass their own status on, so the reader of the replies has one set of codes to
// interpret.
constexpr long InvalidRequest = ERROR_INVALID_PARAMETER;
constexpr long UnknownCommand = ERROR_INVALID_FUNCTION;

// Each request gets exactly one call of this, whatever its outcome. The flush is needed because
// stdout is buffered when it is a pipe: without it the line could stay in this process while the
// other side waits for its answer.
void Reply(const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void ReplyError(long code)
{
    Reply("ERR " + std::to_string(code));
}

// An empty text becomes "-", since an empty word would be hard to tell from a stray space in the
// reply. The byte must be unsigned here: with a signed char, 0xE9 would be negative and the shift
// would index before the digit table, while now it gives "e9".
std::string Hex(const std::string& bytes)
{
    if (bytes.empty()) {
        return "-";
    }
    static const char Digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const unsigned char byte : bytes) {
        text += Digits[byte >> 4];
        text += Digits[byte & 0x0F];
    }
    return text;
}

int DigitValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// "-" is the empty text; anything that is not whole hex pairs is refused.
bool Unhex(const std::string& word, std::string& bytes)
{
    bytes.clear();
    if (word == "-") {
        return true;
    }
    if (word.empty() || word.size() % 2 != 0) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); i += 2) {
        const int high = DigitValue(word[i]);
        const int low = DigitValue(word[i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        bytes += static_cast<char>(high * 16 + low);
    }
    return true;
}

// The digits are checked by hand because strtoull would also take a sign, leading blanks or an
// "0x" prefix. The limit of 16 characters keeps the result within 64 bits: 16 hex digits fill it
// exactly, and 16 decimal digits stay well below it.
bool Number(const std::string& word, int base, unsigned long long& number)
{
    if (word.empty() || word.size() > 16) {
        return false;
    }
    for (const char c : word) {
        const int digit = DigitValue(c);
        if (digit < 0 || digit >= base) {
            return false;
        }
    }
    number = std::strtoull(word.c_str(), nullptr, base);
    return true;
}

std::string HexNumber(unsigned long long number)
{
    char text[32];
    std::snprintf(text, sizeof text, "%llx", number);
    return text;
}

// Splits at every single space, so two spaces in a row give an empty word between them and the
// word counts checked by the handlers no longer match. An empty line gives one empty word, which
// means the result has a first element for main to read.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= line.size()) {
        const std::size_t space = line.find(' ', start);
        const std::size_t end = space == std::string::npos ? line.size() : space;
        words.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// Reads the same hex form that HexNumber writes, so a handle from a find reply can be sent back as
// it came. It checks only the spelling; whether a window has that handle is for the caller to ask.
bool WindowOf(const std::string& word, HWND& window)
{
    unsigned long long handle = 0;
    if (!Number(word, 16, handle)) {
        return false;
    }
    window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handle));
    return true;
}

void FindGameWindow(const std::vector<std::string>& words)
{
    std::string className;
    std::string title;
    if (words.size() != 3 || !Unhex(words[1], className) || !Unhex(words[2], title)) {
        return ReplyError(InvalidRequest);
    }
    // A null pointer matches any class or any title, which is what an empty text asks for. When no
    // window matches, the handle is null and the reply is "OK 0", not an error.
    const HWND window = FindWindowA(className.empty() ? nullptr : className.c_str(),
                                    title.empty() ? nullptr : title.c_str());
    Reply("OK " + HexNumber(reinterpret_cast<std::uintptr_t>(window)));
}

// Every top-level window of the class and title, so that the program can tell a game it
// started from one that was there before.
void FindEveryGameWindow(const std::vector<std::string>& words)
{
    std::string className;
    std::string title;
    if (words.size() != 3 || !Unhex(words[1], className) || !Unhex(words[2], title)) {
        return ReplyError(InvalidRequest);
    }
    constexpr int MaxWindows = 64;
    std::string line = "OK";
    HWND window = nullptr;
    // Each search starts after the window found last, and the first one, with null, starts at the
    // top. The cap ends the loop even if windows change their order while it runs; no match at all
    // gives a bare "OK".
    for (int count = 0; count < MaxWindows; ++count) {
        window = FindWindowExA(nullptr, window, className.empty() ? nullptr : className.c_str(),
                               title.empty() ? nullptr : title.c_str());
        if (window == nullptr) {
            break;
        }
        line += ' ' + HexNumber(reinterpret_cast<std::uintptr_t>(window));
    }
    Reply(line);
}

// exstyle, close and enter: one window handle each.
void DriveWindow(const std::vector<std::string>& words)
{
    HWND window = nullptr;
    if (words.size() != 2 || !WindowOf(words[1], window)) {
        return ReplyError(InvalidRequest);
    }
    // GetWindowLongA returns 0 on failure, which would read as a window without extended styles,
    // so a dead handle is refused before any command is carried out.
    if (!IsWindow(window)) {
        return ReplyError(ERROR_INVALID_WINDOW_HANDLE);
    }
    if (words[0] == "exstyle") {
        // The unsigned cast keeps a style with its top bit set at eight hex digits; a negative
        // long would be widened to sixteen.
        const auto style = static_cast<unsigned long>(GetWindowLongA(window, GWL_EXSTYLE));
        return Reply("OK " + HexNumber(style));
    }
    // Sent, not posted: the reply comes once the game has handled the message.
    if (words[0] == "close") {
        SendMessageA(window, WM_CLOSE, 0, 0);
    } else {
        // Reached by every command other than the two tested above. main sends only "enter" this
        // way, so a new command routed here needs its own branch or it will press Enter in the
        // game.
        SendMessageA(window, WM_KEYDOWN, VK_RETURN, 0);
    }
    Reply("OK");
}

// Replies with the value's type in decimal and its raw bytes in hex. A REG_SZ holding "A" and its
// closing zero comes back as "OK 1 4100". A missing key or value comes back as the registry's own
// error code.
void GetValue(const std::vector<std::string>& words)
{
    std::string key;
    std::string name;
    if (words.size() != 3 || !Unhex(words[1], key) || !Unhex(words[2], name)) {
        return ReplyError(InvalidRequest);
    }
    HKEY opened = nullptr;
    LONG status = RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_QUERY_VALUE, &opened);
    if (status != ERROR_SUCCESS) {
        return ReplyError(status);
    }
    DWORD type = 0;
    std::string data;
    DWORD size = 0;
    // With no buffer this call only reports the size in bytes, and fails at once if the value does
    // not exist.
    status = RegQueryValueExA(opened, name.c_str(), nullptr, &type, nullptr, &size);
    // The value may grow between the two calls; ask again until it fits.
    while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
        data.resize(size);
        // On ERROR_MORE_DATA the call puts the size now needed into size, so the next round
        // resizes to that.
        status = RegQueryValueExA(opened, name.c_str(), nullptr, &type,
                                  reinterpret_cast<BYTE*>(data.data()), &size);
        if (status == ERROR_SUCCESS) {
            // The value may also have shrunk since its size was asked; this drops the surplus
            // bytes.
            data.resize(size);
            break;
        }
    }
    RegCloseKey(opened);
    if (status != ERROR_SUCCESS) {
        return ReplyError(status);
    }
    Reply("OK " + std::to_string(type) + " " + Hex(data));
}

// Creates the key if it is not there yet, then writes the bytes exactly as decoded. For string
// types the sender must include the closing zero in the data. The type must fit a DWORD, hence the
// upper limit on the number before the cast.
void SetValue(const std::vector<std::string>& words)
{
    std::string key;
    std::string name;
    std::string data;
    unsigned long long type = 0;
    if (words.size() != 5 || !Unhex(words[1], key) || !Unhex(words[2], name) ||
        !Number(words[3], 10, type) || type > 0xFFFFFFFFull || !Unhex(words[4], data)) {
        return ReplyError(InvalidRequest);
    }
    HKEY created = nullptr;
    LONG status = RegCreateKeyA(HKEY_CURRENT_USER, key.c_str(), &created);
    if (status != ERROR_SUCCESS) {
        return ReplyError(status);
    }
    status =
        RegSetValueExA(created, name.c_str(), 0, static_cast<DWORD>(type),
                       reinterpret_cast<const BYTE*>(data.data()), static_cast<DWORD>(data.size()));
    RegCloseKey(created);
    if (status != ERROR_SUCCESS) {
        return ReplyError(status);
    }
    Reply("OK");
}

void CreateKey(const std::vector<std::string>& words)
{
    std::string key;
    if (words.size() != 2 || !Unhex(words[1], key)) {
        return ReplyError(InvalidRequest);
    }
    HKEY created = nullptr;
    // Opens the key if it already exists, so repeating the request succeeds and leaves its values
    // alone.
    const LONG status = RegCreateKeyA(HKEY_CURRENT_USER, key.c_str(), &created);
    if (status != ERROR_SUCCESS) {
        return ReplyError(status);
    }
    RegCloseKey(created);
    Reply("OK");
}

// Returns false only when input has ended with nothing left to handle. An empty line still counts
// as a line, and a last line without a line feed is delivered before the next call reports the
// end. The CR has to be removed here because stdin is read in binary mode.
bool ReadLine(std::string& line)
{
    line.clear();
    int c = 0;
    while ((c = std::fgetc(stdin)) != EOF) {
        if (c == '\n') {
            break;
        }
        line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return c != EOF || !line.empty();
}

} // namespace

int main()
{
    // Bytes as they are: no CR added before a line feed.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);

    std::string line;
    while (ReadLine(line)) {
        const std::vector<std::string> words = Words(line);
        const std::string& command = words.front();
        if (command == "ping") {
            Reply("OK");
        } else if (command == "quit") {
            Reply("OK");
            // The reply has been flushed by now, so the other side sees its answer before the
            // process ends.
            return 0;
        } else if (command == "find") {
            FindGameWindow(words);
        } else if (command == "find-all") {
            FindEveryGameWindow(words);
        } else if (command == "exstyle" || command == "close" || command == "enter") {
            DriveWindow(words);
        } else if (command == "reg-get") {
            GetValue(words);
        } else if (command == "reg-set") {
            SetValue(words);
        } else if (command == "reg-create") {
            CreateKey(words);
        } else {
            ReplyError(UnknownCommand);
        }
    }
    // End of input without "quit" is a normal exit too, so the helper does not outlive the program
    // that feeds it.
    return 0;
}
