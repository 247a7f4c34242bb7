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
        const ZoneFileContents read = readZoneFile(bytes, kind);
        for (const ImportedZone& zone : read.zones) {
            Require(isCleanZoneText(zone.name) && isCleanZoneText(zone.address) &&
                    isCleanZoneText(zone.description));
            // Written back, a zone whose name and address hold no comma reads the same.
            if (kind == ZoneFileKind::FavoriteLst && !zone.name.contains(u',') &&
                !zone.address.contains(u',') && !zone.name.startsWith(u'#')) {
                const ZoneRecord record{zone.address,     zone.port, zone.name,
                                        zone.description, {},        false};
                const ZoneFileContents again =
                    readZoneFile(favoriteListBytes(record), ZoneFileKind::FavoriteLst);
                Require(again.zones.size() == 1 && again.skipped == 0);
                const ImportedZone& back = again.zones.front();
                Require(back.port == zone.port && back.address == zone.address);
            }
        }
        ZoneTable table;
        importZones(table, read.zones);
        const int rows = table.count();
        importZones(table, read.zones);
        Require(table.count() == rows && rows <= static_cast<int>(read.zones.size()));
    }
    return 0;
}
