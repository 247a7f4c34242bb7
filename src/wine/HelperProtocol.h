#pragma once

// The line protocol between the program and its Windows-side helper (helper/WineHelperMain.cpp).
//
// One request line, one reply line, each ended by a line feed. Words are separated by one
// space. A text (class name, title, key path, value name, value data) travels as lowercase
// hex pairs of its bytes, "-" when empty, so that no byte of it can change the shape of a line.
// Window handles and styles are hex numbers, registry types decimal.
//
//   ping                                -> OK
//   find <class> <title>                -> OK <window>          (0: no such window)
//   find-all <class> <title>            -> OK <window> ...      (every one, none: no words)
//   exstyle <window>                    -> OK <extended style>
//   close <window>                      -> OK                   (WM_CLOSE, sent)
//   enter <window>                      -> OK                   (WM_KEYDOWN VK_RETURN, sent)
//   reg-get <key> <name>                -> OK <type> <data>     (HKEY_CURRENT_USER)
//   reg-set <key> <name> <type> <data>  -> OK                   (creates the key)
//   reg-create <key>                    -> OK
//   quit                                -> OK, and the helper ends
//
// A failure is "ERR <Windows error number>" in decimal: 2 for a missing key or value, 1400 for
// a window that is gone, 87 for a malformed request, 1 for an unknown command.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

namespace zonarium {

// What the program itself reports for a request it would not send and a helper that could not
// be asked.
inline constexpr qint32 HelperBadRequest = 87;   // ERROR_INVALID_PARAMETER
inline constexpr qint32 HelperInvalidReply = 13; // ERROR_INVALID_DATA
inline constexpr qint32 HelperGone = 1067;       // ERROR_PROCESS_ABORTED
inline constexpr qint32 HelperTimedOut = 1460;   // ERROR_TIMEOUT

struct HelperReply
{
    qint32 error = 0;        // 0 for "OK", else the number of "ERR <number>"
    QList<QByteArray> words; // the words after "OK"

    bool ok() const { return error == 0; }
};

// One reply line without its line feed; empty when the line is not a reply the helper sends.
std::optional<HelperReply> parseHelperReply(QByteArrayView line);

// A text as one word of a line, and back; empty when the word is not hex pairs or "-".
QByteArray helperHex(QByteArrayView bytes);
std::optional<QByteArray> helperUnhex(QByteArrayView word);

// A number word in the given base (16 or 10); empty when it is not one or passes 64 bits.
std::optional<quint64> helperNumber(QByteArrayView word, int base);

} // namespace zonarium
