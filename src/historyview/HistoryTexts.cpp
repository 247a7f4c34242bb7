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

QString playersText(int players)
{
    return players == 1 ? u"1 player"_s : u"%1 players"_s.arg(players);
}

QString averageText(double mean)
{
    const double tenths = std::round(mean * 10) / 10;
    const bool whole = tenths >= 10 || tenths == std::floor(tenths);
    return u"avg "_s + QString::number(whole ? std::round(mean) : tenths, 'f', whole ? 0 : 1);
}

QString weekdayName(int dayFromMonday)
{
    return QLocale::c().dayName(dayFromMonday + 1, QLocale::ShortFormat);
}

} // namespace zonarium
