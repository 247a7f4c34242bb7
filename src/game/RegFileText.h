#pragma once

// The pieces of Wine's registry text format (user.reg): escaped strings, hex data, key
// headers and their time stamps.
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringView>

namespace zonarium::regfile {

// 100-nanosecond ticks between 1601 (Windows' epoch, used by "#time=") and 1970.
inline constexpr qint64 TicksFrom1601To1970 = 116444736000000000LL;

// A new file gets the header Wine writes, without an "#arch=" line: Wine ignores a user.reg
// whose architecture differs from the prefix's, and the prefix may not exist yet.
inline constexpr char NewFileHeader[] = "WINE REGISTRY Version 2\n"
                                        ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n";

bool isStringType(qint32 type);
bool isBlank(char c);
bool isHexDigit(char16_t c);
unsigned hexValue(char c);
qsizetype skipBlanks(QByteArrayView text, qsizetype pos);
QByteArrayView lineContent(const QByteArray& line);
QByteArrayView lineBreakOf(const QByteArray& line);
qsizetype parseEscaped(QByteArrayView text, qsizetype pos, char endChar, QString& out);
QByteArray dumpEscaped(QStringView text, char escape1, char escape2, bool dropFinalNul);
QByteArray toUtf16Le(QStringView text);
QString fromUtf16Le(QByteArrayView bytes);
QByteArray toStored(qint32 type, QByteArray data);
QByteArray fromStored(qint32 type, const QByteArray& data);
QByteArray hexNumber(qint32 number);
QByteArray formatValue(const QString& name, qint32 type, const QByteArray& data);
QString normalizePath(const QString& path);
bool sameName(const QString& a, const QString& b);
QByteArray keyHeader(const QString& path, const QDateTime& now);
QByteArray timeStampLine(const QDateTime& now);
void ensureLineBreak(QByteArray& line);

} // namespace zonarium::regfile
