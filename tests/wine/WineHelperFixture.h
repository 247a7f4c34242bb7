#pragma once

#include "WineTestSupport.h"
#include "support/TempFolder.h"

#include "wine/WineHelperClient.h"
#include "wine/WineHelperFile.h"
#include "wine/WineServer.h"

#include <gtest/gtest.h>

#include <memory>

namespace zonarium::test {

using namespace std::chrono_literals;

// A copy of the booted prefix, an Xvfb display and the helper written out, for one test; the
// prefix's Wine processes and its server's folder end with the test.
class WineHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_display.name().isEmpty()) << "Xvfb did not start";
        m_helperFile = writeWineHelper(m_folder.file(QStringLiteral("cache")));
        ASSERT_FALSE(m_helperFile.isEmpty());
        m_prefix = m_folder.file(QStringLiteral("prefix"));
        ASSERT_TRUE(CopyPrefix(QStringLiteral(ZONARIUM_BOOTED_PREFIX), m_prefix));
    }
    void TearDown() override
    {
        m_client.reset();
        EndWine(m_prefix);
        // The server's folder in /tmp outlives the prefix; nothing else would remove it.
        for (const QString& folder : wineServerFolders(m_prefix)) {
            QDir(folder).removeRecursively();
        }
    }

    WineHelperSettings settings(std::chrono::milliseconds replyTimeout = 10s) const
    {
        WineHelperSettings settings;
        settings.helperFile = m_helperFile;
        settings.prefix = m_prefix;
        settings.display = m_display.name();
        settings.startTimeout = 60s;
        settings.replyTimeout = replyTimeout;
        return settings;
    }

    WineHelperClient& client(std::chrono::milliseconds replyTimeout = 10s)
    {
        if (!m_client) {
            m_client = std::make_unique<WineHelperClient>(settings(replyTimeout));
        }
        return *m_client;
    }

    XvfbDisplay m_display;
    TempFolder m_folder;
    QString m_helperFile;
    QString m_prefix;
    std::unique_ptr<WineHelperClient> m_client;
};

} // namespace zonarium::test
