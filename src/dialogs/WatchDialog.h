#pragma once

#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;
class QSpinBox;

namespace zonarium {

// The player's choice for a zone's watch.
struct WatchAnswer
{
    enum class Choice
    {
        Watch,
        StopWatching,
    };
    Choice choice = Choice::Watch;
    int threshold = 0;
};

// Asks at how many players a zone's watch notifies: a number box, OK, Cancel, and a button
// that stops watching a zone already watched.
class WatchDialog final : public QDialog
{
    Q_OBJECT

public:
    WatchDialog(QWidget* parent, const QString& zoneName, std::optional<int> threshold,
                int defaultThreshold, int minimum, int maximum);

    // The answer for zoneName, whose watch has threshold (none for a zone not watched);
    // nothing after Cancel, Esc or a close.
    static std::optional<WatchAnswer> ask(QWidget* parent, const QString& zoneName,
                                          std::optional<int> threshold, int defaultThreshold,
                                          int minimum, int maximum);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_messageLabel = nullptr;
    QSpinBox* m_thresholdBox = nullptr;
    QPushButton* m_stopButton = nullptr;
    bool m_stop = false;
};

} // namespace zonarium
