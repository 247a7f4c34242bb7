#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace zonarium {

// Windows-1252, the code page of every file shared with the game and of the directory
// servers' texts. Every byte 0..255 decodes to one character and encodes back to the same
// byte: the five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to
// the control characters of the same number, as Windows maps them.
QString decodeCp1252(QByteArrayView bytes);

// A character the code page lacks becomes '?' (a surrogate pair becomes one '?').
QByteArray encodeCp1252(QStringView text);

// Encodes text into out, which must have room for text.size() bytes; gives the number of
// bytes written. For building one large buffer from many pieces without a copy of each.
qsizetype encodeCp1252Into(QStringView text, char* out);

// True when EncodeCp1252 would keep every character of text.
bool fitsCp1252(QStringView text);

} // namespace zonarium
