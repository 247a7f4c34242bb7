// The zone editor, driven offscreen as a person would: the real modal dialog over a real zone
// table, with a view that records what the main window would be told.
#include "core/ZoneTable.h"
#include "dialogs/EditZone.h"
#include "dialogs/ScrollPicture.h"
#include "dialogs/EditZoneDialog.h"
#include "support/FakeMessageBoxes.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <vector>

using namespace Qt::StringLiterals;
using namespace zonarium;
using test::FakeMessageBoxes;

namespace zonarium {

void PrintTo(const ZoneRecord& zone, std::ostream* out)
{
    *out << '{' << zone.Address.toStdString() << ", " << zone.Port << ", "
         << zone.Name.toStdString() << ", " << zone.Description.toStdString() << ", "
         << zone.Players.toStdString() << ", " << zone.Seen << '}';
}

} // namespace zonarium

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

class RecordingView final : public ZoneEditorView
{
public:
    void zoneShown(int position) override { shown.push_back(position); }
    void zoneUpdated(int position) override { updated.push_back(position); }
    void zoneAdded(int position) override { added.push_back(position); }
    void appendStatus(const QString& message) override { status.push_back(message); }

    std::vector<int> shown;
    std::vector<int> updated;
    std::vector<int> added;
    std::vector<QString> status;
};

// Zone p is named "Zone p" at 10.0.0.p, port 5000 + p, with players and a seen mark that the
// editor must never touch.
ZoneRecord SampleZone(int p)
{
    const QString n = QString::number(p);
    return {u"10.0.0."_s + n,     static_cast<quint16>(5000 + p), u"Zone "_s + n,
            u"About zone "_s + n, QString::number(10 + p),        true};
}

EditZoneDialog* shownEditor()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* form = qobject_cast<EditZoneDialog*>(widget); form && form->isVisible()) {
            return form;
        }
    }
    return nullptr;
}

class EditZoneTest : public ::testing::Test
{
protected:
    EditZoneTest()
    {
        for (int p = 0; p < 6; ++p) {
            zones.append(SampleZone(p));
        }
    }

    ZoneEditorContext context() { return {nullptr, zones, boxes, view}; }

    // Runs the command; once the dialog is up, act handles it and is expected to end it.
    int run(const std::function<int()>& command, const std::function<void(EditZoneDialog&)>& act)
    {
        QPointer<EditZoneDialog> seen;
        QTimer::singleShot(0, [&] {
            EditZoneDialog* form = shownEditor();
            if (form == nullptr) {
                ADD_FAILURE() << "no zone editor is shown";
                return;
            }
            seen = form;
            EXPECT_EQ(QApplication::activeModalWidget(), form);
            // Focus moves, and so the index box's leaving, need the window active.
            form->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(form));
            // The real timer stays out of the way; tests tick the pictures themselves.
            form->m_previousZoneButton->setRepeatInterval(3600 * 1000);
            form->m_nextZoneButton->setRepeatInterval(3600 * 1000);
            act(*form);
            if (form->isVisible()) {
                ADD_FAILURE() << "the zone editor is still open";
                form->reject();
            }
        });
        const int result = command();
        EXPECT_TRUE(seen.isNull()) << "the dialog outlived the call";
        return result;
    }

    int edit(int position, const std::function<void(EditZoneDialog&)>& act)
    {
        return run([&] { return EditSelectedZone(context(), position); }, act);
    }

    int add(const std::function<void(EditZoneDialog&)>& act)
    {
        return run([&] { return AddCustomZone(context()); }, act);
    }

    ZoneTable zones;
    FakeMessageBoxes boxes;
    RecordingView view;
};

void ExpectShows(const EditZoneDialog& f, int p)
{
    const ZoneRecord zone = SampleZone(p);
    EXPECT_EQ(f.m_indexEdit->text(), QString::number(p));
    EXPECT_EQ(f.m_zoneNameEdit->text(), zone.Name);
    EXPECT_EQ(f.m_descriptionEdit->toPlainText(), zone.Description);
    EXPECT_EQ(f.m_addressEdit->text(), zone.Address);
    EXPECT_EQ(f.m_portEdit->text(), QString::number(zone.Port));
}

void Press(ScrollPicture* picture, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(picture, button, {}, QPoint(10, 5));
}

void MoveHeld(ScrollPicture* picture, QPoint to)
{
    QMouseEvent move(QEvent::MouseMove, to, picture->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(picture, &move);
}

void Release(ScrollPicture* picture, QPoint at)
{
    QTest::mouseRelease(picture, Qt::LeftButton, {}, at);
}

} // namespace

TEST_F(EditZoneTest, TheIndexBoxKeysShowAndSelectTheZone)
{
    const struct
    {
        const char* name;
        int start;
        QString typed; // replaces the index box's text first, when not empty
        int key;
        Qt::KeyboardModifiers modifiers;
        int shown; // -1: nothing happens
    } cases[] = {
        {"Down", 2, {}, Qt::Key_Down, Qt::NoModifier, 3},
        {"Shift+Down", 2, {}, Qt::Key_Down, Qt::ShiftModifier, 3},
        {"Up at the first zone stays there", 0, {}, Qt::Key_Up, Qt::NoModifier, 0},
        {"Page Up from 4", 4, {}, Qt::Key_PageUp, Qt::NoModifier, 0},
        {"Page Down past the end", 2, {}, Qt::Key_PageDown, Qt::NoModifier, 5},
        {"Ctrl+End", 1, {}, Qt::Key_End, Qt::ControlModifier, 5},
        {"Ctrl+Home", 3, {}, Qt::Key_Home, Qt::ControlModifier, 0},
        {"Home alone", 3, {}, Qt::Key_Home, Qt::NoModifier, -1},
        {"Ctrl+Shift+End", 1, {}, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, -1},
        {"Enter on a typed 4", 1, u"4"_s, Qt::Key_Return, Qt::NoModifier, 4},
        {"Enter on a typed 2.5", 0, u"2.5"_s, Qt::Key_Return, Qt::NoModifier, 2},
        {"Enter on a typed 3.5", 0, u"3.5"_s, Qt::Key_Enter, Qt::KeypadModifier, 4},
        {"Enter on a typed -7", 3, u"-7"_s, Qt::Key_Return, Qt::NoModifier, 0},
        {"Enter on a typed 1e9", 3, u"1e9"_s, Qt::Key_Return, Qt::NoModifier, 5},
        {"Enter on letters", 3, u"abc"_s, Qt::Key_Return, Qt::NoModifier, 0},
        {"Down on a typed &H3", 0, u"&H3"_s, Qt::Key_Down, Qt::NoModifier, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view = {};
        edit(c.start, [&](EditZoneDialog& f) {
            f.m_indexEdit->setFocus();
            EXPECT_FALSE(f.m_okButton->isDefault());
            if (!c.typed.isEmpty()) {
                f.m_indexEdit->setText(c.typed);
            }
            const QString before = f.m_indexEdit->text();
            QTest::keyClick(f.m_indexEdit, static_cast<Qt::Key>(c.key), c.modifiers);
            ASSERT_TRUE(f.isVisible()) << "a key in the index box closed the dialog";
            if (c.shown < 0) {
                EXPECT_EQ(f.m_indexEdit->text(), before);
                EXPECT_TRUE(view.shown.empty());
            } else {
                ExpectShows(f, c.shown);
                EXPECT_EQ(f.m_indexEdit->selectedText(), f.m_indexEdit->text());
                EXPECT_EQ(view.shown, std::vector<int>{c.shown});
            }
            f.m_cancelButton->click();
        });
    }
    // Looking around stores nothing.
    for (int p = 0; p < 6; ++p) {
        EXPECT_EQ(zones.at(p), SampleZone(p));
    }
}

TEST_F(EditZoneTest, LeavingTheIndexBoxReloadsTheBoxes)
{
    edit(2, [&](EditZoneDialog& f) {
        f.m_zoneNameEdit->setFocus();
        f.m_zoneNameEdit->setText(u"Typed but not stored"_s);
        f.m_portEdit->setText(u"99999"_s);
        f.m_indexEdit->setFocus();
        EXPECT_FALSE(f.m_okButton->isDefault());
        f.m_descriptionEdit->setFocus();
        EXPECT_TRUE(f.m_okButton->isDefault());
        ExpectShows(f, 2);
        EXPECT_EQ(view.shown, std::vector<int>{2});

        // A typed position is taken up when the box is left.
        f.m_indexEdit->setFocus();
        f.m_indexEdit->setText(u"4"_s);
        f.m_zoneNameEdit->setFocus();
        ExpectShows(f, 4);
        f.m_cancelButton->click();
    });
    EXPECT_EQ(zones.at(2), SampleZone(2));
}

TEST_F(EditZoneTest, OkStoresIntoTheZoneSteppedTo)
{
    zones.setSeen(3, false);
    const int stored = edit(1, [&](EditZoneDialog& f) {
        EXPECT_EQ(f.windowTitle(), u"Edit Zone"_s);
        ExpectShows(f, 1);
        Press(f.m_nextZoneButton);
        f.m_nextZoneButton->repeatTick();
        f.m_nextZoneButton->repeatTick();
        Release(f.m_nextZoneButton, QPoint(10, 5));
        ExpectShows(f, 3);

        f.m_zoneNameEdit->setText(u"Renamed"_s);
        f.m_descriptionEdit->selectAll();
        QTest::keyClicks(f.m_descriptionEdit, u"New words"_s);
        f.m_addressEdit->setText(u"192.168.1.9"_s);
        f.m_portEdit->setText(u" 7000.5 "_s);
        QTest::keyClick(f.m_descriptionEdit, Qt::Key_Return);
    });
    EXPECT_EQ(stored, 3);
    EXPECT_EQ(zones.at(3), (ZoneRecord{u"192.168.1.9"_s, 7000, u"Renamed"_s, u"New words"_s,
                                        SampleZone(3).Players, false}));
    EXPECT_EQ(zones.at(1), SampleZone(1));
    EXPECT_EQ(view.shown, (std::vector<int>{2, 3}));
    EXPECT_EQ(view.updated, std::vector<int>{3});
    EXPECT_EQ(zones.findZone(u"192.168.1.9"_s, 7000), 3);
}

TEST_F(EditZoneTest, UpdateStoresAtOnceAndCancelKeepsIt)
{
    const int stored = edit(0, [&](EditZoneDialog& f) {
        f.m_zoneNameEdit->setText(u"First, updated"_s);
        f.m_updateButton->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(zones.at(0).Name, u"First, updated"_s);
        EXPECT_EQ(view.updated, std::vector<int>{0});

        QTest::keyClick(f.m_indexEdit, Qt::Key_Down);
        f.m_portEdit->setText(u"abc"_s);
        f.m_updateButton->click();
        f.m_zoneNameEdit->setText(u"Typed after Update"_s);
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    EXPECT_EQ(stored, -1);
    ZoneRecord first = SampleZone(0);
    first.Name = u"First, updated"_s;
    EXPECT_EQ(zones.at(0), first);
    ZoneRecord second = SampleZone(1);
    second.Port = 0;
    EXPECT_EQ(zones.at(1), second);
    EXPECT_EQ(view.updated, (std::vector<int>{0, 1}));
}

TEST_F(EditZoneTest, APortOutOfRangeIsRefusedAndTheDialogStaysOpen)
{
    const struct
    {
        const char* name;
        QString port;
        bool ok; // OK, else Update
    } cases[] = {
        {"65536 on OK", u"65536"_s, true},
        {"65535.5 on OK", u"65535.5"_s, true},
        {"-1 on Update", u"-1"_s, false},
        {"1e10 on Update", u"1e10"_s, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes = {};
        view = {};
        const int stored = edit(2, [&](EditZoneDialog& f) {
            f.m_zoneNameEdit->setText(u"Refused"_s);
            f.m_portEdit->setText(c.port);
            (c.ok ? f.m_okButton : f.m_updateButton)->click();
            ASSERT_TRUE(f.isVisible());
            ASSERT_EQ(boxes.asked().size(), 1u);
            EXPECT_TRUE(boxes.asked()[0].text.contains(u"0 to 65535"_s));
            EXPECT_EQ(f.focusWidget(), f.m_portEdit);
            EXPECT_EQ(f.m_portEdit->selectedText(), c.port);
            EXPECT_TRUE(f.Tag.isEmpty());

            // Mended, the same button goes through.
            f.m_portEdit->setText(u"65535"_s);
            (c.ok ? f.m_okButton : f.m_updateButton)->click();
            if (f.isVisible()) {
                f.m_cancelButton->click();
            }
        });
        EXPECT_EQ(stored, c.ok ? 2 : -1);
        EXPECT_EQ(zones.at(2).Name, u"Refused"_s);
        EXPECT_EQ(zones.at(2).Port, 65535);
        EXPECT_EQ(view.updated, std::vector<int>{2});
        zones.setRecord(2, SampleZone(2));
    }
}

TEST_F(EditZoneTest, HoldingAnArrowStepsOnEachIntervalAndPausesOffThePicture)
{
    edit(1, [&](EditZoneDialog& f) {
        ScrollPicture* down = f.m_nextZoneButton;
        Press(down);
        EXPECT_TRUE(down->showsSunken());
        EXPECT_EQ(down->state(), ScrollPicture::State::Scrolling);
        ExpectShows(f, 1); // the first step waits for the first interval

        down->repeatTick();
        ExpectShows(f, 2);

        f.m_zoneNameEdit->setText(u"Dropped by the next step"_s);
        MoveHeld(down, QPoint(down->width() + 1, 5));
        EXPECT_FALSE(down->showsSunken());
        EXPECT_EQ(down->state(), ScrollPicture::State::Paused);
        down->repeatTick();
        EXPECT_EQ(f.m_indexEdit->text(), u"2"_s);
        EXPECT_EQ(f.m_zoneNameEdit->text(), u"Dropped by the next step"_s);

        // Back on the edge: the step that fell due meanwhile comes at once.
        MoveHeld(down, QPoint(down->width(), down->height()));
        EXPECT_TRUE(down->showsSunken());
        ExpectShows(f, 3);
        down->repeatTick();
        down->repeatTick();
        ExpectShows(f, 5);
        down->repeatTick(); // at the end: the boxes reload all the same
        ExpectShows(f, 5);

        MoveHeld(down, QPoint(5, -1));
        Release(down, QPoint(5, -1));
        EXPECT_FALSE(down->showsSunken());
        EXPECT_EQ(down->state(), ScrollPicture::State::Idle);
        EXPECT_EQ(down->lastReleasedButton(), 1);
        down->repeatTick();
        ExpectShows(f, 5);

        // Let go before the first interval: no step at all.
        ScrollPicture* up = f.m_previousZoneButton;
        Press(up);
        EXPECT_EQ(up->lastReleasedButton(), 0);
        Release(up, QPoint(10, 5));
        EXPECT_FALSE(up->showsSunken());
        up->repeatTick();
        ExpectShows(f, 5);

        // Only the left button holds.
        Press(up, Qt::RightButton);
        EXPECT_EQ(up->state(), ScrollPicture::State::Idle);
        EXPECT_FALSE(up->showsSunken());

        // The second press of a double click holds like the first.
        QTest::mouseDClick(up, Qt::LeftButton, {}, QPoint(10, 5));
        Press(up);
        up->repeatTick();
        Release(up, QPoint(10, 5));
        ExpectShows(f, 4);
        f.m_cancelButton->click();
    });
    EXPECT_EQ(view.shown, (std::vector<int>{2, 3, 4, 5, 5, 4}));
}

TEST_F(EditZoneTest, TheRepeatTimerDrivesAHeldArrow)
{
    edit(5, [&](EditZoneDialog& f) {
        ScrollPicture* up = f.m_previousZoneButton;
        up->setRepeatInterval(5);
        Press(up);
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.m_indexEdit->text() == u"3"_s; }, 5000));
        Release(up, QPoint(10, 5));
        const QString stoppedAt = f.m_indexEdit->text();
        QTest::qWait(50);
        EXPECT_EQ(f.m_indexEdit->text(), stoppedAt);
        f.m_cancelButton->click();
    });
}

TEST_F(EditZoneTest, AddModeAppendsAZoneOfThePlayersOwn)
{
    const int position = add([&](EditZoneDialog& f) {
        EXPECT_EQ(f.windowTitle(), u"Add Custom Zone"_s);
        EXPECT_EQ(f.m_indexEdit->text(), u"-1"_s);
        EXPECT_EQ(f.m_addressEdit->text(), u"127.0.0.1"_s);
        EXPECT_EQ(f.m_portEdit->text(), u"3600"_s);
        EXPECT_TRUE(f.m_zoneNameEdit->text().isEmpty());
        for (QWidget* w :
             {static_cast<QWidget*>(f.m_previousZoneButton), static_cast<QWidget*>(f.m_indexEdit),
              static_cast<QWidget*>(f.m_nextZoneButton), static_cast<QWidget*>(f.m_updateButton)}) {
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        }
        // Disabled, the arrows and Update do nothing.
        Press(f.m_nextZoneButton);
        f.m_nextZoneButton->repeatTick();
        f.m_updateButton->click();
        EXPECT_EQ(f.m_indexEdit->text(), u"-1"_s);
        QTest::keyClick(f.m_zoneNameEdit, Qt::Key_Return);
    });
    EXPECT_EQ(position, 6);
    ASSERT_EQ(zones.count(), 7);
    EXPECT_EQ(zones.at(6), (ZoneRecord{u"127.0.0.1"_s, 3600, {}, {}, u"---"_s, false}));
    EXPECT_EQ(view.added, std::vector<int>{6});
    EXPECT_TRUE(view.shown.empty());
    EXPECT_TRUE(view.updated.empty());
}

TEST_F(EditZoneTest, AddModeRefusesAPortOutOfRangeAsEditZoneDoes)
{
    // What Edit Zone says of a port it refuses.
    edit(0, [&](EditZoneDialog& f) {
        f.m_portEdit->setText(u"70000"_s);
        f.m_okButton->click();
        f.m_cancelButton->click();
    });
    ASSERT_EQ(boxes.asked().size(), 1u);
    const MsgBoxRequest refusal = boxes.asked()[0];
    EXPECT_EQ(refusal.text, u"The port must be a number from 0 to 65535."_s);

    const struct
    {
        const char* name;
        QString port;
        bool ok; // OK, else Cancel
        bool refused;
        std::optional<quint16> added; // the port of the zone added, if one is
    } cases[] = {
        {"port 70000", u"70000"_s, true, true, std::nullopt},
        {"port -5", u"-5"_s, true, true, std::nullopt},
        {"port 99999", u"99999"_s, true, true, std::nullopt},
        {"port 80.5 rounds to even", u"80.5"_s, true, false, 80},
        {"Cancel", u"81"_s, false, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes = {};
        const int before = zones.count();
        add([&](EditZoneDialog& f) {
            f.m_zoneNameEdit->setText(u"Home"_s);
            f.m_portEdit->setText(c.port);
            (c.ok ? f.m_okButton : f.m_cancelButton)->click();
            if (c.refused) {
                ASSERT_TRUE(f.isVisible());
                EXPECT_EQ(f.focusWidget(), f.m_portEdit);
                EXPECT_EQ(f.m_portEdit->selectedText(), c.port);
                f.m_cancelButton->click();
            }
        });
        ASSERT_EQ(boxes.asked().size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(boxes.asked()[0].text, refusal.text);
            EXPECT_EQ(boxes.asked()[0].icon, refusal.icon);
            EXPECT_EQ(boxes.asked()[0].buttons, refusal.buttons);
        }
        ASSERT_EQ(zones.count(), before + (c.added ? 1 : 0));
        if (c.added) {
            EXPECT_EQ(zones.at(before).Port, *c.added);
            EXPECT_EQ(zones.at(before).Name, u"Home"_s);
        }
    }
}

// Ctrl+Enter starts a new line in the description box, yet what is stored keeps to one line,
// as a downloaded or imported zone does, whichever button stores it.
TEST_F(EditZoneTest, TypedTextsAreStoredAsTheZoneTableKeepsThem)
{
    const auto type = [](EditZoneDialog& f) {
        f.m_zoneNameEdit->setText(u"Tab\there \u00fe"_s);
        f.m_addressEdit->setText(u"10.0.0.9\r"_s);
        f.m_descriptionEdit->setFocus();
        f.m_descriptionEdit->selectAll();
        QTest::keyClicks(f.m_descriptionEdit, u"first"_s);
        QTest::keyClick(f.m_descriptionEdit, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClicks(f.m_descriptionEdit, u"#second"_s);
        ASSERT_EQ(f.m_descriptionEdit->toPlainText(), u"first\n#second"_s);
    };
    const auto expectClean = [](const ZoneRecord& zone) {
        EXPECT_EQ(zone.Name, u"Tab here ?"_s);
        EXPECT_EQ(zone.Address, u"10.0.0.9 "_s);
        EXPECT_EQ(zone.Description, u"first #second"_s);
    };

    edit(1, [&](EditZoneDialog& f) {
        type(f);
        f.m_updateButton->click();
        expectClean(zones.at(1));
        f.m_cancelButton->click();
    });
    edit(2, [&](EditZoneDialog& f) {
        type(f);
        f.m_okButton->click();
    });
    expectClean(zones.at(2));
    add([&](EditZoneDialog& f) {
        type(f);
        f.m_okButton->click();
    });
    ASSERT_EQ(zones.count(), 7);
    expectClean(zones.at(6));
}

TEST_F(EditZoneTest, AFullListAddsNothingAndSaysSo)
{
    while (!zones.isFull()) {
        zones.append(SampleZone(0));
    }
    EXPECT_EQ(AddCustomZone(context()), -1);
    EXPECT_EQ(shownEditor(), nullptr);
    EXPECT_EQ(zones.count(), ZoneTable::Capacity);
    EXPECT_EQ(view.status, std::vector<QString>{u"Zone list is full (30000 zones)"_s});
    EXPECT_TRUE(view.added.empty());
}

TEST_F(EditZoneTest, EditZoneHandsValuesBackOnlyOnOk)
{
    const auto call = [&](const std::function<void(EditZoneDialog&)>& act) {
        struct
        {
            QString name = u"n"_s, comment = u"line one\r\nline two"_s, address = u"a"_s;
            double port = 4000;
            int index = 2;
            int accepted = -1;
        } v;
        run(
            [&] {
                EditZone(context(), v.name, v.comment, v.address, v.port, v.index, v.accepted);
                return 0;
            },
            act);
        return v;
    };
    const auto cancelled = call([](EditZoneDialog& f) {
        f.m_zoneNameEdit->setText(u"typed"_s);
        f.close();
    });
    EXPECT_EQ(cancelled.accepted, 0);
    EXPECT_EQ(cancelled.name, u"n"_s);
    EXPECT_EQ(cancelled.port, 4000);

    // An untouched description comes back exactly, line breaks and all.
    const auto accepted = call([](EditZoneDialog& f) {
        EXPECT_EQ(f.m_portEdit->text(), u"4000"_s);
        f.m_portEdit->setText(u"12.25"_s);
        f.m_okButton->click();
    });
    EXPECT_EQ(accepted.accepted, 1);
    EXPECT_EQ(accepted.comment, u"line one\r\nline two"_s);
    EXPECT_EQ(accepted.port, 12.25);
    EXPECT_EQ(accepted.index, 2);
}

TEST_F(EditZoneTest, TheDialogFollowsItsLayout)
{
    edit(0, [](EditZoneDialog& f) {
        // 5160 x 2625 twips are 344 x 175 pixels, frame included.
        EXPECT_EQ(f.frameGeometry().size(), QSize(344, 175));
        EXPECT_EQ(f.minimumSize(), f.maximumSize());
        EXPECT_FALSE(f.windowFlags() & Qt::WindowMinMaxButtonsHint);
        const QPoint centre = f.screen()->geometry().center();
        EXPECT_LE((f.frameGeometry().center() - centre).manhattanLength(), 2);

        EXPECT_EQ(f.m_descriptionEdit->size(), QSize(258, 101));
        EXPECT_EQ(f.m_previousZoneButton->size(), QSize(49, 14));
        EXPECT_EQ(f.m_nextZoneButton->size(), QSize(49, 14));
        EXPECT_EQ(f.m_indexEdit->width(), 43);
        EXPECT_EQ(EditZoneDialog::layoutOf(f.m_indexEdit).width, 645);
        // The index box sits between the arrows, all three on the right.
        EXPECT_LT(f.m_previousZoneButton->geometry().bottom(), f.m_indexEdit->y());
        EXPECT_LT(f.m_indexEdit->geometry().bottom(), f.m_nextZoneButton->y());
        EXPECT_GT(f.m_previousZoneButton->x(), f.m_descriptionEdit->geometry().right());
        for (QWidget* w : f.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            EXPECT_TRUE(f.rect().contains(w->geometry())) << w->objectName().toStdString();
        }

        EXPECT_EQ(f.m_zoneNameLabel->text(), u"Zone Name:"_s);
        EXPECT_EQ(f.m_addressLabel->text(), u"IP Address:"_s);
        EXPECT_EQ(f.m_portLabel->text(), u"Port:"_s);
        EXPECT_EQ(f.m_okButton->text(), u"OK"_s);
        EXPECT_EQ(f.m_okButton->toolTip(), u"Set values and close dialog"_s);
        EXPECT_EQ(f.m_cancelButton->text(), u"Cancel"_s);
        EXPECT_EQ(f.m_updateButton->text(), u"Update"_s);
        EXPECT_TRUE(f.m_okButton->isDefault());
        EXPECT_EQ(f.focusWidget(), f.m_zoneNameEdit);
        f.m_cancelButton->click();
    });
}
