#include "cli/CommandSettings.h"

#include "core/ZoneText.h"
#include "game/Registry.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsFile.h"
#include "wine/PrefixRegistry.h"

#include <cstdio>

using namespace Qt::StringLiterals;

namespace zonarium {

namespace {

// Whatever a text holds, the terminal gets no control character but the lines and columns
// of the output itself: some terminals act on ESC, DEL and C1 characters.
void writeTo(std::FILE* stream, QString text)
{
    for (QChar& c : text) {
        if (isControlUnit(c.unicode()) != 0 && c != u'\n' && c != u'\t') {
            c = u' ';
        }
    }
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

AppSettings readSettingsForCommand(bool withGameLogin)
{
    SystemDefaults system;
    if (withGameLogin) {
        const GameLogin login = readGameLogin(*openGameRegistry());
        system.playerName = login.playerName;
        system.playerPassword = login.playerPassword;
        system.chatName = login.chatName;
    }
    AppSettings settings;
    applyDefaults(settings, system);
    ProfileStore ini(settingsFilePath());
    ini.load();
    readSettingsFrom(ini, settings);
    return settings;
}

void writeOut(const QString& text)
{
    writeTo(stdout, text);
}

void writeError(const QString& text)
{
    writeTo(stderr, text);
}

} // namespace zonarium
