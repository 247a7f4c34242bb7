#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace zonarium {

class MessageBoxes;
class Programs;

// Opens a file with the desktop's editor (xdg-open, the file as one argument, never through a
// shell); a failure offers Retry, which names the file again (file is asked each time). False
// when the player gave up.
bool openInEditor(QWidget* parent, Programs& programs, MessageBoxes& messageBoxes,
                  const std::function<QString()>& file, const QString& failure);

} // namespace zonarium
