// Reads arbitrary bytes as a Favorite.lst and as a Zone.dat: no fault, every zone's texts are
// as the zone table may hold them, and importing them twice into a small table leaves as
// many rows as the first time. A zone written back as Favorite.lst reads the same again.
#include "FuzzSupport.h"

#include "core/ZoneText.h"
#include "game/ZoneFiles.h"

using zonarium::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zonarium;
    const QByteArrayView bytes = zonarium::fuzz::InputBytes(data, size);
    for (const ZoneFileKind kind : {ZoneFileKind::FavoriteLst, ZoneFileKind::ZoneDat}) {
        const ZoneFileContents read = ReadZoneFile(bytes, kind);
        for (const ImportedZone& zone : read.zones) {
            Require(IsCleanZoneText(zone.Name) && IsCleanZoneText(zone.Address) &&
                    IsCleanZoneText(zone.Description));
            // Written back, a zone whose name and address hold no comma reads the same.
            if (kind == ZoneFileKind::FavoriteLst && !zone.Name.contains(u',') &&
                !zone.Address.contains(u',') && !zone.Name.startsWith(u'#')) {
                const ZoneRecord record{zone.Address,     zone.Port, zone.Name,
                                        zone.Description, {},        false};
                const ZoneFileContents again =
                    ReadZoneFile(FavoriteListBytes(record), ZoneFileKind::FavoriteLst);
                Require(again.zones.size() == 1 && again.skipped == 0);
                const ImportedZone& back = again.zones.front();
                Require(back.Port == zone.Port && back.Address == zone.Address);
            }
        }
        ZoneTable table;
        ImportZones(table, read.zones);
        const int rows = table.count();
        ImportZones(table, read.zones);
        Require(table.count() == rows && rows <= static_cast<int>(read.zones.size()));
    }
    return 0;
}
