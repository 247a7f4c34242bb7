#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace zonarium {

// The time of day of a status line: hours, minutes and seconds in the user's regional form
// (the locale's long time format without its time zone).
QString statusTimeFormat(const QLocale& locale);
QString statusTimeText(const QTime& time, const QLocale& locale = QLocale::system());

} // namespace zonarium
