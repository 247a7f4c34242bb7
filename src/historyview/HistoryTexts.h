#pragma once

// playersText() and weekdayName() come with these.
#include "core/ZoneCount.h"
#include "history/BusiestHours.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace zonarium {

// The readouts' pieces, in the program's English whatever the desktop's language.

// "Sat 14 Dec 20:00": a UTC time in timeZone.
QString readoutTime(qint64 secondsSinceEpoch, const QTimeZone& timeZone);
// A mean as a readout shows it: whole from 10 on, else with a tenth ("avg 2.5", "avg 0").
QString averageText(double mean);

} // namespace zonarium
