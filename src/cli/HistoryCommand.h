#pragma once

#include "history/ZoneHistory.h"

#include <QString>

namespace zonarium {

// A zone's hourly rows, one a line: the hour's start in local time (ISO 8601 with its
// offset), the lowest, mean and highest count, and how many samples the hour folds,
// separated by TABs.
QString hoursAsTabText(const QList<HistoryHour>& hours);
// The zone and its hourly rows as one JSON object, ending in a line break.
QString hoursAsJson(const HistoryZone& zone, const QList<HistoryHour>& hours);

// Prints the hourly rows of the first zone of the settings' list whose name holds text (in
// any letter case), else of the history's zone of that name that comes first. The history
// file is only read. The exit status: 0 printed, 1 nothing to print.
int historyCommand(const QString& text, bool json);

} // namespace zonarium
