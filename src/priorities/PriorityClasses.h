#pragma once

#include <QString>

#include <array>
#include <optional>

namespace zonarium {

// The four priority classes the program offers, by the numbers the settings file stores.
inline constexpr qint32 NormalPriorityClass = 32;
inline constexpr qint32 IdlePriorityClass = 64;
inline constexpr qint32 HighPriorityClass = 128;
inline constexpr qint32 RealTimePriorityClass = 256;

// In the order of every drop-down list and pop-up menu.
inline constexpr std::array<qint32, 4> PriorityClassList{NormalPriorityClass, IdlePriorityClass,
                                                         HighPriorityClass, RealTimePriorityClass};

// "Normal", "Idle", "High", "Real Time"; empty for any other number.
QString PriorityClassName(qint32 priorityClass);
// The class's place in the lists; 0 (Normal) for any other number.
int PriorityListIndex(qint32 priorityClass);
// The class at a place in the lists; Normal for a place outside them.
qint32 PriorityClassAt(int index);

// On Linux a class is the nice value of every thread: Normal 0, Idle 19, High -10,
// Real Time -20.
std::optional<int> NiceOfClass(qint32 priorityClass);
// The class whose nice value this is; none for any other value.
std::optional<qint32> ClassOfNice(int nice);

} // namespace zonarium
