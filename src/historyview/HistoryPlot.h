#pragma once

#include "history/ZoneHistory.h"

#include <QDateTime>
#include <QList>
#include <QPixmap>
#include <QPolygonF>
#include <QTimeZone>
#include <QWidget>

#include <optional>

namespace zonarium {

// A zone's player count over a span of time, drawn with QPainter: raw samples as a line, or
// hourly rows as their mean line over a band from the lowest to the highest count. Samples
// further apart than a gap are not joined: where nothing is known the plot stays open. The x
// axis is local time (hours for a day, weekdays for a week, dates for longer), the y axis
// counts from 0 to a round top. Hovering shows the nearest sample's time and count.
class HistoryPlot final : public QWidget
{
    Q_OBJECT

public:
    // Raw samples further apart than this are not joined; hourly rows only when adjacent.
    static constexpr qint64 RawGapSeconds = 15 * 60;
    // The y axis never ends below this, so a quiet zone's 0 to 1 does not fill the height.
    static constexpr int LowestTop = 5;

    // A mark of the x axis: a local time and its label (empty for a line alone).
    struct Tick
    {
        QDateTime at;
        QString label;
        // Where the label is centred: at the mark, or over the day that starts there.
        QDateTime labelAt;
    };

    explicit HistoryPlot(QWidget* parent = nullptr);

    // Compact: no axis texts and a small height, for the comment pane; the readout is then a
    // tooltip rather than a line drawn over the plot.
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    // The time zone of the axis and the readout; the system's unless a test sets another.
    void setTimeZone(const QTimeZone& timeZone);
    // Said in the middle of the plot when the span holds nothing.
    void setEmptyText(const QString& text);

    void setPoints(const QList<HistoryPoint>& points, const QDateTime& from, const QDateTime& to);
    void setHours(const QList<HistoryHour>& hours, const QDateTime& from, const QDateTime& to);
    bool hasData() const { return !m_samples.isEmpty(); }

    // "Sat 14 Dec 20:00 - 41 players" for the raw sample nearest to position (in the widget),
    // "Sat 14 Dec 20:00 - min 30, avg 41, max 52" for an hour; empty when none is near.
    QString readoutAt(QPoint position) const;
    // The x (in the widget) of a time.
    int xFor(const QDateTime& time) const;
    // The mean lines as drawn: one polyline for each run of samples without a gap.
    QList<QPolygonF> lines() const;
    // The x axis's marks as drawn, oldest first.
    QList<Tick> ticks() const;
    // The highest count the y axis shows.
    int top() const { return m_top; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Sample
    {
        qint64 start = 0; // seconds since the epoch: the minute's or the hour's start
        qint64 at = 0;    // where it is drawn
        double mean = 0;
        int minimum = 0;
        int maximum = 0;
    };

    void setSamples(QList<Sample> samples, const QDateTime& from, const QDateTime& to,
                    bool hourly);
    // The scale and the plot's area after a change of size, font, mode or samples.
    void layOut();
    void updateScale();
    QRectF areaForScale() const;
    double xOf(qint64 at) const;
    double yOf(double count) const;
    // The index of the sample nearest to position, if one is near enough.
    std::optional<int> nearestSample(QPoint position) const;
    QString readoutOf(const Sample& sample) const;
    // Runs of sample indexes without a gap: [first, last].
    QList<std::pair<int, int>> runs() const;
    int maxHorizontalSteps() const;

    // Everything but the hover marker.
    void paintPlot(QPainter& painter) const;
    void paintAxes(QPainter& painter, const QRectF& area) const;
    void paintSeries(QPainter& painter) const;
    void paintHover(QPainter& painter, const QRectF& area) const;

    QList<Sample> m_samples;
    qint64 m_from = 0;
    qint64 m_to = 1;
    bool m_hourly = false;
    bool m_compact = false;
    QTimeZone m_timeZone = QTimeZone::systemTimeZone();
    QString m_emptyText;
    // Where the samples are drawn, inside the axes' texts.
    QRectF m_area;
    // The plot as last drawn, without the hover marker; null once anything changed.
    QPixmap m_picture;
    int m_top = LowestTop;
    int m_step = 1;
    std::optional<int> m_hover;
};

} // namespace zonarium
