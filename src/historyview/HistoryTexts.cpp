/*
 * Formats a time in the given zone and a mean count as short readout texts.
 */
#include "historyview/HistoryTexts.h"

#include <QLocale>

#include <cmath>

using namespace Qt::StringLiterals;

namespace zonarium {

QString readoutTime(qint64 secondsSinceEpoch, const QTimeZone& timeZone)
{
    return QLocale::c().toString(QDateTime::fromSecsSinceEpoch(secondsSinceEpoch, timeZone),
                                 u"ddd d MMM HH:mm"_s);
}

QString averageText(double mean)
{
    const double tenths = std::round(mean * 10) / 10;
    // Tested after rounding: 9.96 becomes 10.0 and reads "avg 10", while 2.04 reads "avg 2".
    const bool whole = tenths >= 10 || tenths == std::floor(tenths);
    return u"avg "_s + QString::number(whole ? std::round(mean) : tenths, 'f', whole ? 0 : 1);
}

} // namespace zonarium
