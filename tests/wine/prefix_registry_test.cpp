// The game's registry on real Wine: user.reg while no Wine server runs for the prefix, the
// helper while one does, with the same values seen either way.
#include "WineHelperFixture.h"

#include "game/WineUserReg.h"
#include "wine/PrefixRegistry.h"
#include "wine/WineServer.h"

#include <gtest/gtest.h>

using namespace zonarium;
using namespace zonarium::test;
using namespace Qt::StringLiterals;

namespace {

const QString DialogKey = u"Software\\Virgin\\SubSpace\\Dialog"_s;
const QString PlayerName = u"J\u00f6rg \u20ac"_s; // "Jörg €", two Windows-1252 letters

class PrefixRegistryTest : public WineHelperTest
{
protected:
    QByteArray userRegValue(const QString& name)
    {
        WineUserReg userReg(m_prefix + u"/user.reg"_s);
        qint32 type = 0;
        QByteArray data;
        return userReg.query(DialogKey, name, type, data) ? data : QByteArray("<missing>");
    }
};

TEST_F(PrefixRegistryTest, WithoutAServerUserRegIsWrittenAndNoWineStarts)
{
    const auto helper = std::make_shared<WineHelperClient>(settings());
    PrefixRegistry registry(m_prefix, helper);

    EXPECT_EQ(setRegistryValue(registry, HKEY_CURRENT_USER_ROOT, DialogKey, u"PlayerName"_s,
                               PlayerName, REG_SZ),
              ERROR_SUCCESS);
    EXPECT_EQ(helper->processId(), 0);
    EXPECT_FALSE(wineServerRunning(m_prefix));
    EXPECT_EQ(userRegValue(u"PlayerName"_s), QByteArray("J\xf6rg \x80\0", 7));
}

TEST_F(PrefixRegistryTest, WhileAServerRunsValuesGoThroughTheHelper)
{
    // Another Wine program in the prefix, as the game would be, keeps its server running.
    ASSERT_TRUE(client().ping());
    ASSERT_TRUE(wineServerRunning(m_prefix));

    const auto helper = std::make_shared<WineHelperClient>(settings());
    PrefixRegistry registry(m_prefix, helper);
    EXPECT_EQ(setRegistryValue(registry, HKEY_CURRENT_USER_ROOT, DialogKey, u"PlayerName"_s,
                               PlayerName, REG_SZ),
              ERROR_SUCCESS);
    EXPECT_EQ(
        setRegistryValue(registry, HKEY_CURRENT_USER_ROOT, DialogKey, u"Count"_s, 7, REG_DWORD),
        ERROR_SUCCESS);
    EXPECT_NE(helper->processId(), 0);

    struct Row
    {
        QString name;
        qint32 status;
        qint32 type;
        RegistryValue value;
    };
    // The NUL the store added comes back with the text, as from user.reg.
    const QString storedName = PlayerName + QChar(u'\0');
    for (const Row& row : {Row{u"PlayerName"_s, ERROR_SUCCESS, REG_SZ, storedName},
                           Row{u"Count"_s, ERROR_SUCCESS, REG_DWORD, 7},
                           Row{u"Missing"_s, ERROR_FILE_NOT_FOUND, 0, std::monostate()}}) {
        qint32 type = 0;
        RegistryValue value = u"stale"_s;
        EXPECT_EQ(
            getRegistryValue(registry, HKEY_CURRENT_USER_ROOT, DialogKey, row.name, type, value),
            row.status)
            << row.name.toStdString();
        EXPECT_EQ(type, row.type) << row.name.toStdString();
        EXPECT_EQ(value, row.value) << row.name.toStdString();
    }

    // Wine's server saved what the helper stored once it ended: the next read from user.reg
    // sees the same bytes as the direct write above.
    helper->stop();
    client().stop();
    WaitForWineServerEnd(m_prefix);
    EXPECT_FALSE(wineServerRunning(m_prefix));
    EXPECT_EQ(userRegValue(u"PlayerName"_s), QByteArray("J\xf6rg \x80\0", 7));
}

} // namespace
