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

bool IsStringType(qint32 type);
bool IsBlank(char c);
bool IsHexDigit(char16_t c);
unsigned HexValue(char c);
qsizetype SkipBlanks(QByteArrayView text, qsizetype pos);
QByteArrayView Content(const QByteArray& line);
QByteArrayView LineBreak(const QByteArray& line);
qsizetype ParseEscaped(QByteArrayView text, qsizetype pos, char endChar, QString& out);
QByteArray DumpEscaped(QStringView text, char escape1, char escape2, bool dropFinalNul);
QByteArray ToUtf16Le(QStringView text);
QString FromUtf16Le(QByteArrayView bytes);
QByteArray ToStored(qint32 type, QByteArray data);
QByteArray FromStored(qint32 type, const QByteArray& data);
QByteArray HexNumber(qint32 number);
QByteArray FormatValue(const QString& name, qint32 type, const QByteArray& data);
QString NormalizePath(const QString& path);
bool SameName(const QString& a, const QString& b);
QByteArray KeyHeader(const QString& path, const QDateTime& now);
QByteArray TimeLine(const QDateTime& now);
void EnsureLineBreak(QByteArray& line);

} // namespace zonarium::regfile
