#pragma once

// Opens either per-zone list window over a table of its own and drives it by its controls'
// names, as a player would.
#include "core/PerZoneTables.h"
#include "support/DialogDriver.h"
#include "zonelists/ChatChannelsWindow.h"
#include "zonelists/PasswordListWindow.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// Failures print texts as texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace zonarium::test {

// The zone rows of each window's table, so one test can run over both.
struct PasswordRows
{
    using Window = PasswordListWindow;
    static int& last(PerZoneTables& tables) { return tables.plzCount; }
    static QString& zoneName(PerZoneTables& tables, int row)
    {
        return tables.zonePasswords(row).zoneName;
    }
    static constexpr const char* FirstBox = "playerNameBox";
};

struct ChannelRows
{
    using Window = ChatChannelsWindow;
    static int& last(PerZoneTables& tables) { return tables.clzCount; }
    static QString& zoneName(PerZoneTables& tables, int row)
    {
        return tables.zoneChannels(row).zoneName;
    }
    static constexpr const char* FirstBox = "chatChannelBox";
};

template <typename Rows> class ZoneListWindowDriver : public ::testing::Test
{
protected:
    using Window = typename Rows::Window;

    ~ZoneListWindowDriver() override
    {
        delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Rows 1 up with these zone names; row 0 keeps its own.
    void setRows(const QStringList& names)
    {
        Rows::last(tables) = static_cast<int>(names.size());
        for (int i = 0; i < names.size(); ++i) {
            Rows::zoneName(tables, i + 1) = names.at(i);
        }
    }

    template <typename... Extra> Window& open(Extra&&... extra)
    {
        window = new Window(
            tables, [this](const QString& line) { statusLines << line; }, [this] { ++beeps; },
            nullptr, std::forward<Extra>(extra)...);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.data()));
        return *window;
    }

    template <typename T> T* control(const char* name) const
    {
        return FindControl<T>(*window, name);
    }
    QListWidget* zoneList() const { return control<QListWidget>("zoneList"); }
    QLineEdit* zoneNameEdit() const { return control<QLineEdit>("zoneNameEdit"); }
    QPushButton* deleteRowButton() const { return control<QPushButton>("deleteRowButton"); }
    QPushButton* closeButton() const { return control<QPushButton>("closeButton"); }
    // The box above the zone name that a double click or Enter in the list goes to.
    QComboBox* firstBox() const { return control<QComboBox>(Rows::FirstBox); }

    QStringList lines() const
    {
        QStringList shown;
        for (int i = 0; i < zoneList()->count(); ++i) {
            shown << zoneList()->item(i)->text();
        }
        return shown;
    }

    QStringList zoneNames()
    {
        QStringList names;
        for (int i = 0; i <= Rows::last(tables); ++i) {
            names << Rows::zoneName(tables, i);
        }
        return names;
    }

    int selected() const { return zoneList()->currentRow(); }

    // A key as the desktop delivers it: a press carrying its character (if any), then the release.
    static void key(QWidget* target, Qt::Key code, Qt::KeyboardModifiers modifiers = {},
                    const QString& text = {})
    {
        QTest::sendKeyEvent(QTest::Press, target, code, text, modifiers);
        QTest::sendKeyEvent(QTest::Release, target, code, text, modifiers);
    }

    PerZoneTables tables;
    QStringList statusLines;
    int beeps = 0;
    QPointer<Window> window;
};

} // namespace zonarium::test
