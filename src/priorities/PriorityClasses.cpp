/*
 * Translates between a class number, its name and its place in PriorityClassList, with Normal or
 * an empty name for what is unknown.
 */
#include "priorities/PriorityClasses.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

std::optional<int> placeOf(qint32 priorityClass)
{
    const auto* found =
        std::find(PriorityClassList.begin(), PriorityClassList.end(), priorityClass);
    if (found == PriorityClassList.end()) {
        return std::nullopt;
    }
    return static_cast<int>(found - PriorityClassList.begin());
}

} // namespace

QString priorityClassName(qint32 priorityClass)
{
    // Must keep the order of PriorityClassList: 128 is at place 2, hence "High".
    static const std::array<QString, 4> Names{u"Normal"_s, u"Idle"_s, u"High"_s, u"Real Time"_s};
    const std::optional<int> place = placeOf(priorityClass);
    return place ? Names.at(static_cast<std::size_t>(*place)) : QString();
}

int priorityListIndex(qint32 priorityClass)
{
    return placeOf(priorityClass).value_or(0);
}

qint32 priorityClassAt(int index)
{
    // Catches -1 too, the index of a combo box with no selection.
    if (index < 0 || index >= static_cast<int>(PriorityClassList.size())) {
        return NormalPriorityClass;
    }
    return PriorityClassList.at(static_cast<std::size_t>(index));
}

} // namespace zonarium
