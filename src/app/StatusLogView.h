#pragma once

#include <QListView>

class QStringListModel;

namespace zonarium {

// The status log: one text line per entry, newest last. A line costs little more than its
// text, and every line has one height, so a log of thousands of lines stays cheap to add to
// and to lay out.
class StatusLogView final : public QListView
{
    Q_OBJECT

public:
    explicit StatusLogView(QWidget* parent = nullptr);

    int count() const;
    QString text(int row) const;
    // Where a line is drawn, in the viewport's pixels.
    QRect lineRect(int row) const;
    // Adds a line at the end and scrolls so that it is the top line shown.
    void append(const QString& line);
    void removeFirst();

private:
    QStringListModel* m_lines;
};

} // namespace zonarium
