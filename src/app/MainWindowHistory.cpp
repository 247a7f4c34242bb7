// Zone history: the player counts of downloads and ping answers kept over time.
#include "app/MainWindow.h"

#include "history/HistoryRecorder.h"
#include "history/ZoneHistory.h"
#include "settings/SettingsFile.h"

#include <QAction>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace zonarium {

void MainWindow::createZoneHistory()
{
    m_pingCountTimer = new QTimer(this);
    m_pingCountTimer->setObjectName(u"pingCountTimer"_s);
    m_pingCountTimer->setSingleShot(true);
    m_pingCountTimer->setInterval(5000);
    connect(m_pingCountTimer, &QTimer::timeout, this, &MainWindow::recordPingCounts);
}

QString MainWindow::historyPath() const
{
    const QString settings = settingsFilePath();
    return historyFilePath(isPortableSettingsFile(settings) ? settings : QString());
}

ZoneHistory* MainWindow::historyReader()
{
    return m_historyReader && m_historyReader->isOpen() ? m_historyReader.get() : nullptr;
}

void MainWindow::updateZoneHistory()
{
    const bool on = m_actionKeepHistory->isChecked();
    if (on == (m_historyRecorder != nullptr)) {
        return;
    }
    m_pingCounts.clear();
    m_historyReader.reset();
    if (!on) {
        m_historyRecorder.reset();
        historyRecorded();
        return;
    }
    m_historyRecorder = std::make_unique<HistoryRecorder>(historyPath());
    connect(m_historyRecorder.get(), &HistoryRecorder::ready, this, &MainWindow::openHistoryReader);
    connect(m_historyRecorder.get(), &HistoryRecorder::fileReplaced, this,
            &MainWindow::openHistoryReader);
    connect(m_historyRecorder.get(), &HistoryRecorder::recorded, this, &MainWindow::historyRecorded);
    connect(m_historyRecorder.get(), &HistoryRecorder::statusLine, this, &MainWindow::appendStatus);
    m_historyRecorder->start();
}

void MainWindow::openHistoryReader()
{
    if (m_historyRecorder) {
        m_historyReader =
            std::make_unique<ZoneHistory>(m_historyRecorder->path(), ZoneHistory::Access::ReadOnly);
    }
    historyRecorded();
}

void MainWindow::historyRecorded()
{
    updateCommentPane();
}

void MainWindow::countsSeen(const QList<ZoneCount>& counts)
{
    watchCounts(counts);
    if (m_historyRecorder) {
        m_historyRecorder->record(counts, m_platform.clock->now());
    }
}

void MainWindow::recordPingCounts()
{
    countsSeen(std::exchange(m_pingCounts, {}));
}

void MainWindow::finishZoneHistory()
{
    if (!m_historyRecorder) {
        return;
    }
    m_pingCountTimer->stop();
    recordPingCounts();
    // The reader goes first, so that the writer, the last to close, folds the journal into the
    // file and removes it; the writer stores every batch still waiting before it closes.
    m_historyReader.reset();
    m_historyRecorder.reset();
}

void MainWindow::clearZoneHistory()
{
    if (!confirmRemoval(u"Clear the zone history? Every zone's player counts are removed."_s)) {
        return;
    }
    m_pingCounts.clear();
    if (m_historyRecorder) {
        // The writer says whether it could; a reader of the old file is opened anew then.
        m_historyRecorder->clear();
        return;
    }
    const QString failure = ZoneHistory::removeFiles(historyPath());
    appendStatus(failure.isEmpty() ? u"Zone history cleared."_s : failure);
}

} // namespace zonarium
