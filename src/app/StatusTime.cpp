#include "app/StatusTime.h"

using namespace Qt::StringLiterals;

namespace zonarium {

QString statusTimeFormat(const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'') {
            quoted = !quoted;
        }
        // A status line is about the time of day; the zone name adds only noise.
        if (!quoted && c == u't') {
            continue;
        }
        result += c;
    }
    result = result.simplified();
    return result.isEmpty() ? u"HH:mm:ss"_s : result;
}

QString statusTimeText(const QTime& time, const QLocale& locale)
{
    return locale.toString(time, statusTimeFormat(locale));
}

} // namespace zonarium
