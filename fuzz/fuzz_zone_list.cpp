// Merges arbitrary zone-list data into a small table with filter lists: no fault, the table
// within its bounds, and every zone taken in marked seen, with a count or none (frozen).
#include "FuzzSupport.h"

#include "directory/ZoneListMerge.h"

using zonarium::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zonarium;
    const QByteArrayView input = fuzz::InputBytes(data, size);
    ZoneTable table;
    for (int i = 0; i < 8; ++i) {
        table.append({QStringLiteral("10.0.0.%1").arg(i), static_cast<quint16>(i),
                      QStringLiteral("Zone %1").arg(i), QString(), PlayerCount(1), true});
    }
    const int before = table.count();
    mergeZoneList(table, input, QStringLiteral("zone 3, hated"), QStringLiteral("zone 5"));
    Require(table.count() >= before);
    Require(table.onlineCount() >= 0);
    int seen = 0;
    for (int row = 0; row < table.count(); ++row) {
        seen += table.at(row).seen ? 1 : 0;
        Require(row < before || table.at(row).seen);
        const PlayerCount::State players = table.at(row).players.state();
        Require(!table.at(row).seen || players == PlayerCount::State::Number ||
                players == PlayerCount::State::None);
        Require(table.findZone(table.at(row).address, table.at(row).port) <= row);
    }
    Require(seen <= table.onlineCount() || table.onlineCount() == 32767);
    return 0;
}
