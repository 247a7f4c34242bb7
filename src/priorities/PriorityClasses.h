#pragma once

#include "platform/ProcessPriorities.h"

#include <QString>

namespace zonarium {

// "Normal", "Idle", "High", "Real Time"; empty for any other number.
QString priorityClassName(qint32 priorityClass);
// The class's place in the lists; 0 (Normal) for any other number.
int priorityListIndex(qint32 priorityClass);
// The class at a place in the lists; Normal for a place outside them.
qint32 priorityClassAt(int index);

} // namespace zonarium
