// Splits arbitrary settings-file values as zone rows: no fault, and a row written back
// from what was read reads the same again.
#include "FuzzSupport.h"

#include "core/Cp1252.h"
#include "settings/SettingsValues.h"

using zonarium::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zonarium;
    const QString text = DecodeCp1252(fuzz::InputBytes(data, size));
    const ZoneRecord zone = ParseZoneRow(text);
    const QChar thorn(0xFE);
    Require(!zone.Players.contains(thorn) && !zone.Name.contains(thorn) &&
            !zone.Address.contains(thorn) && !zone.Description.contains(thorn));
    Require(ParseZoneRow(FormatZoneRow(zone)) == zone);
    (void)ParseBoolean(text);
    (void)ParsePortField(text);
    (void)TextToFileComment(FileCommentToText(text));
    Require(TextToFileComment(text).size() <= text.size());
    return 0;
}
