/*
 * Draws one series of player counts over a time span as a line, with a band from lowest to highest
 * for hourly data and a readout for the sample under the mouse. setPoints() and setHours() turn
 * their rows into common samples and hand them to setSamples(), which ends in layOut(). That picks
 * the count scale, then the plot area, and drops the cached picture. The next paint draws axes and
 * series into a new picture and lays the hover marker over it. Painting and mouse lookup share the
 * mapping of xOf() and yOf(), and samples must arrive oldest first.
 */
#include "historyview/HistoryPlot.h"

#include "historyview/HistoryTexts.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

constexpr qint64 Hour = 3600;
constexpr qint64 Day = 24 * Hour;
// Spans up to this long mark hours, up to WeekdaySpan weekdays, longer ones dates.
constexpr qint64 HourSpan = 36 * Hour;
constexpr qint64 WeekdaySpan = 10 * Day;

// The band of an hour's lowest to highest count is the line's colour, faint.
constexpr int BandAlpha = 70;

// Two lines of text and a little room, within 40 to 60 pixels: a line spacing of 20 gives 48.
// sizeHint() and minimumSizeHint() both use it, so a compact plot has a single height.
int compactHeight(const QFontMetrics& metrics)
{
    return std::clamp(2 * metrics.lineSpacing() + 8, 40, 60);
}

// The first of the steps that covers at least width pixels, else the last.
template <typename Steps> int firstStepWider(const Steps& steps, double pixelsPerStep, double width)
{
    // The steps must be in ascending order and not empty. At 25 pixels an hour and labels needing
    // 60, a step of 2 covers only 50, so 3 with its 75 is taken.
    for (const int step : steps) {
        if (step * pixelsPerStep >= width) {
            return step;
        }
    }
    return *std::prev(std::end(steps));
}

} // namespace

HistoryPlot::HistoryPlot(QWidget* parent)
    : QWidget(parent)
{
    // Without tracking, move events come only while a button is held, and hovering would show
    // nothing.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layOut();
}

void HistoryPlot::setCompact(bool compact)
{
    // Set first: the scale, the area and both size hints all depend on it.
    m_compact = compact;
    setSizePolicy(QSizePolicy::Expanding, compact ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    layOut();
    // The preferred height differs between the two modes, so the surrounding layout has to ask for
    // it again.
    updateGeometry();
    update();
}

void HistoryPlot::setTimeZone(const QTimeZone& timeZone)
{
    m_timeZone = timeZone;
    // The zone only changes labels and where time marks fall, not the scale or area, so dropping
    // the picture is enough.
    m_picture = QPixmap();
    update();
}

void HistoryPlot::setEmptyText(const QString& text)
{
    m_emptyText = text;
    // The text is painted into the cached picture, so it would stay as it was if only update()
    // were called.
    m_picture = QPixmap();
    update();
}

void HistoryPlot::setPoints(const QList<HistoryPoint>& points, const QDateTime& from,
                            const QDateTime& to)
{
    QList<Sample> samples;
    samples.reserve(points.size());
    for (const HistoryPoint& point : points) {
        const qint64 at = point.time.toSecsSinceEpoch();
        // A raw point is a single instant with one count, so start and drawn time are the same, as
        // are mean, lowest and highest.
        samples.append({at, at, static_cast<double>(point.players), point.players, point.players});
    }
    setSamples(std::move(samples), from, to, false);
}

void HistoryPlot::setHours(const QList<HistoryHour>& hours, const QDateTime& from,
                           const QDateTime& to)
{
    QList<Sample> samples;
    samples.reserve(hours.size());
    for (const HistoryHour& hour : hours) {
        // Drawn in the middle of its hour, the present hour no later than the span's end.
        const qint64 start = hour.time.toSecsSinceEpoch();
        // With a span ending at 14:10, the hour from 14:00 is drawn at 14:10 instead of 14:30. Its
        // start stays 14:00 for the band, the gaps and the readout.
        const qint64 at = std::min(start + Hour / 2, to.toSecsSinceEpoch());
        samples.append({start, at, hour.mean, hour.minimum, hour.maximum});
    }
    setSamples(std::move(samples), from, to, true);
}

void HistoryPlot::setSamples(QList<Sample> samples, const QDateTime& from, const QDateTime& to,
                             bool hourly)
{
    m_samples = std::move(samples);
    m_from = from.toSecsSinceEpoch();
    // The span is at least one second long, even when to equals or precedes from, because xOf()
    // and ticks() divide by it.
    m_to = std::max(to.toSecsSinceEpoch(), m_from + 1);
    m_hourly = hourly;
    // The hover is an index into the list just replaced and could now name another sample or none.
    m_hover.reset();
    layOut();
    update();
}

int HistoryPlot::maxHorizontalSteps() const
{
    if (m_compact) {
        // No lines are drawn: as many steps as keep the top close to the highest count.
        return 5;
    }
    const int lineSpacing = fontMetrics().lineSpacing();
    const int height = std::max(0, this->height() - 3 * lineSpacing);
    // One step for each two lines of text left after three are set aside. With a line spacing of
    // 16, a height of 112 gives (112 - 48) / 32 = 2 steps. The result is at least 1, which
    // updateScale() needs to finish.
    return std::clamp(height / (2 * lineSpacing), 1, 5);
}

// A round step (1, 2 or 5 times a power of ten) and a top that is a whole number of steps, with
// as many steps as the height has room for.
void HistoryPlot::updateScale()
{
    // Starting here keeps the top from falling below LowestTop when there are no samples or only
    // small counts.
    int highest = LowestTop;
    for (const Sample& sample : m_samples) {
        highest = std::max({highest, sample.maximum, static_cast<int>(std::ceil(sample.mean))});
    }
    const int steps = maxHorizontalSteps();
    // The loop has no bound of its own: it ends because the steps grow until few enough reach the
    // highest count. For 37 and at most 5 steps, steps of 1, 2 and 5 need 37, 19 and 8, while 10
    // needs 4, giving a top of 40.
    for (int magnitude = 1;; magnitude *= 10) {
        for (const int multiple : {1, 2, 5}) {
            const int step = multiple * magnitude;
            const int needed = (highest + step - 1) / step;
            if (needed <= steps) {
                m_step = step;
                m_top = needed * step;
                return;
            }
        }
    }
}

void HistoryPlot::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void HistoryPlot::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A new font changes the margins and how many steps fit. A new palette changes only colours,
    // but those are in the cached picture, which layOut() drops.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::PaletteChange) {
        layOut();
    }
}

void HistoryPlot::layOut()
{
    // The scale comes before the area, since the left margin is measured from the digits of m_top.
    // The scale itself uses only the widget's height, not the area, so one pass is enough.
    updateScale();
    m_area = areaForScale();
    // A null picture is the sign for paintEvent() to draw it again.
    m_picture = QPixmap();
}

QRectF HistoryPlot::areaForScale() const
{
    if (m_compact) {
        // The thin margin leaves room for the line's width and for a lone point's dot at the edge.
        return QRectF(rect()).adjusted(1.5, 2.5, -1.5, -1.5);
    }
    const QFontMetrics metrics = fontMetrics();
    // The top has the most digits of the numbers on the axis, so its width makes room for the
    // others.
    const int digits = metrics.horizontalAdvance(QString::number(m_top));
    const int charWidth = metrics.averageCharWidth();
    // Room at the top for the readout, at the left for the counts, below for the times and
    // at the right for half of a last time.
    return QRectF(rect()).adjusted(digits + charWidth * 1.5, metrics.lineSpacing() + 6,
                                   -charWidth * 3, -(metrics.lineSpacing() + 6));
}

double HistoryPlot::xOf(qint64 at) const
{
    // Times outside the span map outside the area and are not clamped here, so callers clip or
    // check where it matters. In a 24 hour span 480 pixels wide, six hours after m_from lies 120
    // pixels from the left edge.
    return m_area.left() + static_cast<double>(at - m_from) * m_area.width() / static_cast<double>(m_to - m_from);
}

double HistoryPlot::yOf(double count) const
{
    // Widget y grows downwards, so a count of 0 lies on the bottom edge and m_top on the top edge.
    return m_area.bottom() - count * m_area.height() / m_top;
}

int HistoryPlot::xFor(const QDateTime& time) const
{
    return static_cast<int>(std::lround(xOf(time.toSecsSinceEpoch())));
}

// Splits the samples into stretches without a gap, as pairs of first and last index, both
// inclusive. Hourly samples starting at 10:00, 11:00 and 13:00 give (0, 1) and (2, 2).
QList<std::pair<int, int>> HistoryPlot::runs() const
{
    QList<std::pair<int, int>> found;
    const qint64 gap = m_hourly ? Hour : RawGapSeconds;
    for (int i = 0; i < m_samples.size(); ++i) {
        // Starts are compared rather than drawn times, since the present hour may be drawn earlier
        // than its middle. A distance of exactly the gap still joins, as two neighbouring hours
        // must.
        if (i == 0 || m_samples[i].start - m_samples[i - 1].start > gap) {
            found.append({i, i});
        } else {
            found.back().second = i;
        }
    }
    return found;
}

// One polyline for each run, so the line breaks where counts are missing instead of bridging the
// time. A run of one sample gives a single point, which paintSeries() draws as a dot.
QList<QPolygonF> HistoryPlot::lines() const
{
    QList<QPolygonF> polylines;
    for (const auto& [first, last] : runs()) {
        QPolygonF line;
        for (int i = first; i <= last; ++i) {
            line << QPointF(xOf(m_samples[i].at), yOf(m_samples[i].mean));
        }
        polylines.append(line);
    }
    return polylines;
}

QList<HistoryPlot::Tick> HistoryPlot::ticks() const
{
    QList<Tick> marks;
    const double width = m_area.width();
    // A widget smaller than its margins leaves no width, and then no step could be fitted to it.
    if (width <= 0) {
        return marks;
    }
    const QFontMetrics metrics = fontMetrics();
    const double padding = 2.0 * metrics.averageCharWidth();
    const double perSecond = width / static_cast<double>(m_to - m_from);
    // The C locale keeps day and month names in English and the formats fixed, whatever the
    // system's locale.
    const QLocale c = QLocale::c();
    if (m_to - m_from <= HourSpan) {
        const int step = firstStepWider(std::array{1, 2, 3, 4, 6, 12}, Hour * perSecond,
                                        metrics.horizontalAdvance(u"00:00"_s) + padding);
        // A time zone may start its hours on the half or quarter hour of UTC.
        for (qint64 at = (m_from / 900 + 1) * 900; at <= m_to; at += 900) {
            const QDateTime local = QDateTime::fromSecsSinceEpoch(at, m_timeZone);
            // Testing the local hour puts the marks on round clock times: a step of 6 gives 00:00,
            // 06:00, 12:00 and 18:00, wherever the span starts.
            if (local.time().minute() == 0 && local.time().hour() % step == 0) {
                marks.append({local, c.toString(local.time(), u"HH:mm"_s), local});
            }
        }
        return marks;
    }
    const bool weekdays = m_to - m_from <= WeekdaySpan;
    const int step = weekdays ? 1
                              : firstStepWider(std::array{1, 2, 3, 7, 14}, Day * perSecond,
                                               metrics.horizontalAdvance(u"30 Sep"_s) + padding);
    const QDateTime from = QDateTime::fromSecsSinceEpoch(m_from, m_timeZone);
    const QDateTime to = QDateTime::fromSecsSinceEpoch(m_to, m_timeZone);
    for (QDate day = from.date(); day <= to.date(); day = day.addDays(1)) {
        // startOfDay() also copes with days whose midnight is skipped by a clock change; they
        // begin at their first valid time.
        const QDateTime midnight = day.startOfDay(m_timeZone);
        if (weekdays) {
            // The weekday's name over the part of its day the plot shows, when it fits there.
            const qint64 start = std::max(midnight.toSecsSinceEpoch(), m_from);
            // Measured to the next day's start rather than by adding 24 hours, so days of 23 or 25
            // hours get their true width.
            const qint64 end = std::min(day.addDays(1).startOfDay(m_timeZone).toSecsSinceEpoch(), m_to);
            const QString name = c.dayName(day.dayOfWeek(), QLocale::ShortFormat);
            const bool fits = static_cast<double>(end - start) * perSecond >= metrics.horizontalAdvance(name) + padding;
            // For a span starting on a Monday at 18:00, the first name is centred on 21:00, the
            // middle of the part shown. Its midnight lies before the span, so paintAxes() draws no
            // line for it. A name that doesn't fit leaves an empty label, and its line remains.
            marks.append({midnight, fits ? name : QString(),
                          QDateTime::fromSecsSinceEpoch((start + end) / 2, m_timeZone)});
            continue;
        }
        // Julian day 0 was a Monday, so steps of a week or two fall on Mondays.
        if (day.toJulianDay() % step == 0 && midnight.toSecsSinceEpoch() >= m_from) {
            marks.append({midnight, c.toString(day, u"d MMM"_s), midnight});
        }
    }
    return marks;
}

std::optional<int> HistoryPlot::nearestSample(QPoint position) const
{
    if (m_samples.isEmpty()) {
        return std::nullopt;
    }
    const QRectF& area = m_area;
    const double x = position.x();
    // The inverse of xOf(): the time under the mouse. The width is taken as at least 1 so that an
    // empty area doesn't divide by zero.
    const qint64 at = m_from + static_cast<qint64>((x - area.left()) * static_cast<double>(m_to - m_from) /
                                                   std::max(1.0, area.width()));
    // The search relies on ascending drawn times. It finds the first sample at or after the
    // mouse's time, so the nearest is either that one or the one before it.
    const auto after = std::lower_bound(m_samples.cbegin(), m_samples.cend(), at,
                                        [](const Sample& sample, qint64 time) { return sample.at < time; });
    int best = -1;
    double bestDistance = 0;
    for (const auto candidate : {after - 1, after}) {
        if (candidate < m_samples.cbegin() || candidate >= m_samples.cend()) {
            continue;
        }
        const double distance = std::abs(xOf(candidate->at) - x);
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int>(candidate - m_samples.cbegin());
            bestDistance = distance;
        }
    }
    // Near: within half a gap, and never less than a few pixels so a thin run can be hit.
    const double gapPixels = static_cast<double>(m_hourly ? Hour : RawGapSeconds) * area.width() /
                             static_cast<double>(m_to - m_from);
    // Hourly samples over 24 hours and 480 pixels lie 20 pixels apart, so the reach is 10. Over 30
    // days and 720 pixels they lie 1 apart, and the 8 pixel minimum applies.
    if (best < 0 || bestDistance > std::max(8.0, gapPixels / 2)) {
        return std::nullopt;
    }
    return best;
}

QString HistoryPlot::readoutOf(const Sample& sample) const
{
    // The start is shown, not the drawn time, so an hourly readout names its hour and not the half
    // hour.
    const QString time = readoutTime(sample.start, m_timeZone);
    if (!m_hourly) {
        return time + u" - "_s + playersText(sample.maximum);
    }
    return u"%1 - min %2, %3, max %4"_s.arg(time).arg(sample.minimum).arg(averageText(sample.mean)).arg(
        sample.maximum);
}

QString HistoryPlot::readoutAt(QPoint position) const
{
    const std::optional<int> index = nearestSample(position);
    return index ? readoutOf(m_samples[*index]) : QString();
}

QSize HistoryPlot::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    if (m_compact) {
        return {30 * metrics.averageCharWidth(), compactHeight(metrics)};
    }
    return {60 * metrics.averageCharWidth(), 12 * metrics.lineSpacing()};
}

QSize HistoryPlot::minimumSizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    if (m_compact) {
        return {10 * metrics.averageCharWidth(), compactHeight(metrics)};
    }
    return {30 * metrics.averageCharWidth(), 6 * metrics.lineSpacing()};
}

void HistoryPlot::paintEvent(QPaintEvent*)
{
    // A month's band and line take a while to draw: they are drawn once into a picture, so
    // that hovering only draws its marker over it.
    const qreal ratio = devicePixelRatioF();
    // Compared in device pixels, so a change of screen scaling also redraws the picture. The size
    // is computed by the same expression as when the picture is made, so rounding at a fractional
    // ratio can't cause a redraw on each paint.
    if (m_picture.isNull() || m_picture.size() != size() * ratio) {
        m_picture = QPixmap(size() * ratio);
        // Set before the painter is opened, so that paintPlot() works in the same widget
        // coordinates as the hover marker.
        m_picture.setDevicePixelRatio(ratio);
        // A new pixmap's contents are undefined, and the margins are not painted over by the plot.
        m_picture.fill(Qt::transparent);
        QPainter picture(&m_picture);
        picture.setRenderHint(QPainter::Antialiasing);
        paintPlot(picture);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(0, 0, m_picture);
    paintHover(painter, m_area);
}

void HistoryPlot::paintPlot(QPainter& painter) const
{
    const QRectF& area = m_area;
    if (!m_compact) {
        painter.fillRect(area, palette().color(QPalette::Base));
    }
    paintAxes(painter, area);
    if (m_samples.isEmpty()) {
        if (!m_compact) {
            painter.setPen(palette().color(QPalette::PlaceholderText));
            painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, m_emptyText);
        }
        return;
    }
    // Set after the axes, whose labels lie outside the area. The 3 extra pixels keep round line
    // ends and dots at the edge whole.
    painter.setClipRect(area.adjusted(-3, -3, 3, 3));
    paintSeries(painter);
}

void HistoryPlot::paintAxes(QPainter& painter, const QRectF& area) const
{
    QColor grid = palette().color(QPalette::Text);
    grid.setAlpha(40);
    const QColor text = palette().color(QPalette::WindowText);
    const QFontMetrics metrics = fontMetrics();
    // The counts: a faint line at each step, its number at the left.
    for (int count = 0; count <= m_top; count += m_step) {
        const double y = yOf(count);
        painter.setPen(QPen(count == 0 ? palette().color(QPalette::Mid) : grid, 1));
        // A compact plot keeps only its base line.
        if (count == 0 || !m_compact) {
            painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        }
        if (!m_compact) {
            painter.setPen(text);
            const QRectF label(0, y - metrics.height() / 2.0, area.left() - metrics.averageCharWidth() / 2.0,
                               metrics.height());
            painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, QString::number(count));
        }
    }
    if (m_compact) {
        return;
    }
    // The times: a faint line at each mark, its label below.
    for (const Tick& tick : ticks()) {
        const double x = xOf(tick.at.toSecsSinceEpoch());
        // Drops marks before the span, such as the midnight of a first day shown in part. One on
        // the left edge would only repeat the frame.
        if (x > area.left() && x <= area.right()) {
            painter.setPen(QPen(grid, 1));
            painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        }
        if (tick.label.isEmpty()) {
            continue;
        }
        const double width = metrics.horizontalAdvance(tick.label);
        const double centre = xOf(tick.labelAt.toSecsSinceEpoch());
        // Keeps the whole label inside the widget. The inner max matters when the label is wider
        // than the widget: std::clamp needs an upper bound no lower than the lower one.
        const double left = std::clamp(centre - width / 2, 0.0, std::max(0.0, this->width() - width));
        painter.setPen(text);
        painter.drawText(QRectF(left, area.bottom() + 3, width, metrics.height()), Qt::AlignCenter, tick.label);
    }
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);
}

void HistoryPlot::paintSeries(QPainter& painter) const
{
    const QColor line = palette().color(QPalette::Highlight);
    if (m_hourly) {
        // Each hour's lowest to highest count across its hour, in whole pixels: quick to fill,
        // and without seams between neighbours.
        QColor band = line;
        band.setAlpha(BandAlpha);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        const auto pixel = [](double at) { return static_cast<int>(std::lround(at)); };
        for (const Sample& hour : m_samples) {
            const int left = std::max(pixel(xOf(hour.start)), pixel(m_area.left()));
            // The right edge is the next hour's start rounded the same way as that hour's left
            // edge, so neighbouring bands meet without overlapping.
            const int right = std::min(pixel(xOf(hour.start + Hour)), pixel(m_area.right()));
            const int top = pixel(yOf(hour.maximum));
            // At least one pixel each way, so an hour narrower than a pixel, or one whose lowest
            // and highest counts are equal, still shows.
            painter.fillRect(QRect(left, top, std::max(1, right - left), std::max(1, pixel(yOf(hour.minimum)) - top)),
                             band);
        }
        painter.restore();
    }
    // Segments rather than one polyline: a long antialiased polyline is stroked as one path,
    // many times slower to draw.
    QPen pen(line, m_compact ? 1.25 : 1.5);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(line);
    const double pointRadius = m_compact ? 1.5 : 2.0;
    for (const QPolygonF& run : lines()) {
        if (run.size() == 1) {
            painter.drawEllipse(run.first(), pointRadius, pointRadius);
            continue;
        }
        QList<QLineF> segments;
        segments.reserve(run.size() - 1);
        for (qsizetype i = 1; i < run.size(); ++i) {
            segments.append(QLineF(run[i - 1], run[i]));
        }
        painter.drawLines(segments);
    }
}

void HistoryPlot::paintHover(QPainter& painter, const QRectF& area) const
{
    // The index is checked against the current list before it is used.
    if (!m_hover || *m_hover >= m_samples.size()) {
        return;
    }
    const Sample& sample = m_samples[*m_hover];
    const QPointF at(xOf(sample.at), yOf(sample.mean));
    QColor marker = palette().color(QPalette::Text);
    marker.setAlpha(120);
    painter.setPen(QPen(marker, 1, Qt::DashLine));
    painter.drawLine(QPointF(at.x(), area.top()), QPointF(at.x(), area.bottom()));
    painter.setPen(QPen(palette().color(QPalette::Text), 1));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawEllipse(at, 3.5, 3.5);
    // A compact plot has no room above it for text; mouseMoveEvent() shows the readout as a
    // tooltip instead.
    if (m_compact) {
        return;
    }
    // The readout above the plot, starting over the sample as far as the width allows.
    const QString text = readoutOf(sample);
    const QFontMetrics metrics = fontMetrics();
    const double width = metrics.horizontalAdvance(text);
    const double left = std::clamp(at.x() - width / 2, 0.0, std::max(0.0, this->width() - width));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRectF(left, 2, width, metrics.height()), Qt::AlignCenter, text);
}

void HistoryPlot::mouseMoveEvent(QMouseEvent* event)
{
    const std::optional<int> hover = nearestSample(event->position().toPoint());
    // Repaints only when another sample, or none, becomes the nearest, not for each pixel the
    // mouse moves.
    if (hover != m_hover) {
        m_hover = hover;
        update();
    }
    if (m_compact) {
        if (hover) {
            QToolTip::showText(event->globalPosition().toPoint(), readoutOf(m_samples[*hover]),
                               this);
        } else {
            QToolTip::hideText();
        }
    }
    QWidget::mouseMoveEvent(event);
}

void HistoryPlot::leaveEvent(QEvent* event)
{
    // No more moves arrive once the mouse has left, so the marker would otherwise stay on the last
    // sample.
    m_hover.reset();
    update();
    QWidget::leaveEvent(event);
}

} // namespace zonarium
