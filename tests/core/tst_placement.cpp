// Placement repair: stored rectangles are brought back onto the screens that exist now; and
// the placement's stored form in the profile, read and written back.
#include "app/application.h"
#include "app/storedplacement.h"
#include "core/placement.h"
#include "testmain.h"

#include <QFile>
#include <QSettings>
#include <QWidget>
#include <climits>

using State = WindowPlacement::State;
// The macro specialises a template at global scope, so these lines stand outside the unnamed
// namespace. They let the test tables carry the three types as columns through addColumn and
// QFETCH.
Q_DECLARE_METATYPE(StoredPlacement)
Q_DECLARE_METATYPE(State)
Q_DECLARE_METATYPE(std::optional<int>)

namespace
{
// The placement the window has now, which repairPlacement falls back on. Its flags are 0 so that a
// test storing other flags can tell which of the two placements came out.
WindowPlacement current()
{
    WindowPlacement p;
    p.state = State::Normal;
    p.flags = 0;
    p.normalGeometry = QRect(100, 100, 300, 300);
    return p;
}

// A stored normal rectangle by its four edges, right and bottom exclusive.
StoredPlacement storedEdges(int left, int top, int right, int bottom)
{
    // Only the edges are set here; the other members keep the type's defaults until a test changes
    // them. repair() counts on the default show command ending as State::Normal.
    StoredPlacement s;
    s.left = left;
    s.top = top;
    s.right = right;
    s.bottom = bottom;
    return s;
}

// Has to agree with the name "tst_placement" that the tests give to setProfileName, since they
// remove, fill and read this file behind the Application's back. The sandbox must exist by the
// time of the call.
QString profileFile()
{
    return tavrel_test::sandbox->config + QStringLiteral("/Quenor/tst_placement.conf");
}
} // namespace

// Qt Test runs each slot once for every row of the "_data" slot of the same name. The repair tests
// work on plain values; those that use an Application go through one shared profile file, so each
// removes it first and does not depend on the order of the slots.
class TestPlacement : public QObject
{
    Q_OBJECT
private slots:
    // The rows pin down the repair: edges in the wrong order are swapped, a size larger than the
    // screen is cut to it, and the rectangle is then shifted just far enough to lie inside. A
    // rectangle that fits is moved but never resized.
    void repair_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<StoredPlacement>("stored");
        QTest::addColumn<QRect>("expected");
        const QRect v(0, 0, 1920, 1080);
        QTest::newRow("inside stays")
            << v << storedEdges(10, 20, 310, 320) << QRect(10, 20, 300, 300);
        QTest::newRow("left greater than right is swapped")
            << v << storedEdges(310, 20, 10, 320) << QRect(10, 20, 300, 300);
        QTest::newRow("top greater than bottom is swapped")
            << v << storedEdges(10, 320, 310, 20) << QRect(10, 20, 300, 300);
        // The right edge 2020 is 100 past 1920, so the left edge goes from 1720 to 1620 and the
        // width stays 300.
        QTest::newRow("100 px over the right edge")
            << v << storedEdges(1720, 100, 2020, 400) << QRect(1620, 100, 300, 300);
        QTest::newRow("over the bottom edge")
            << v << storedEdges(100, 1000, 400, 1300) << QRect(100, 780, 300, 300);
        QTest::newRow("over the left and top edges")
            << v << storedEdges(-50, -60, 250, 240) << QRect(0, 0, 300, 300);
        // The width is 2070 + 50 = 2120, cut to 1920; only then can the left edge go to 0. The
        // height fits and stays 300.
        QTest::newRow("200 px wider, 50 px left of it")
            << v << storedEdges(-50, 10, 2070, 310) << QRect(0, 10, 1920, 300);
        QTest::newRow("taller than the screen")
            << v << storedEdges(10, -50, 310, 1200) << QRect(10, 0, 300, 1080);
        // Spans x from -1280 to 1920: the width 3200 is not the right edge, and negative positions
        // are valid ones.
        const QRect twoMonitors(-1280, 0, 3200, 1080);
        QTest::newRow("monitor left of the primary, window near its right edge")
            << twoMonitors << storedEdges(1500, 100, 1900, 500) << QRect(1500, 100, 400, 400);
        QTest::newRow("on the left monitor")
            << twoMonitors << storedEdges(-1300, 10, -900, 410) << QRect(-1280, 10, 400, 400);
        // INT_MAX - INT_MIN does not fit an int, so the width has to be worked out in a wider type
        // or after clamping.
        QTest::newRow("int limits")
            << v << storedEdges(INT_MIN, INT_MIN, INT_MAX, INT_MAX) << QRect(0, 0, 1920, 1080);
        QTest::newRow("int limits swapped")
            << v << storedEdges(INT_MAX, INT_MAX, INT_MIN, INT_MIN) << QRect(0, 0, 1920, 1080);
        // Only 100 columns are on the screen, yet the result is 1920 wide: the size is cut to the
        // screen's and the rectangle shifted, not intersected with it.
        QTest::newRow("huge but partly on screen")
            << v << storedEdges(INT_MIN, 10, 100, 200) << QRect(0, 10, 1920, 190);
        // Edges one past the screen's are still on it: the right edge is exclusive.
        QTest::newRow("touching the right and bottom edges")
            << v << storedEdges(1620, 780, 1920, 1080) << QRect(1620, 780, 300, 300);
        QTest::newRow("one pixel over the right edge")
            << v << storedEdges(1621, 100, 1921, 400) << QRect(1620, 100, 300, 300);
    }
    void repair()
    {
        QFETCH(QRect, screen);
        QFETCH(StoredPlacement, stored);
        QFETCH(QRect, expected);
        // Differs from the 0 in current(), so the check below proves that the stored placement was
        // repaired and not replaced by the window's own.
        stored.flags = 5;
        const WindowPlacement r = repairPlacement(stored.toPlacement(), current(), screen);
        QCOMPARE(r.normalGeometry, expected);
        QCOMPARE(r.flags, 5);
        QCOMPARE(r.state, State::Normal);
    }

    // When no pixel of the stored rectangle is on the screen there is nothing to shift back, and
    // the window's own placement is taken whole.
    void whollyOffScreenKeepsCurrentPlacement_data()
    {
        QTest::addColumn<StoredPlacement>("stored");
        QTest::newRow("disconnected monitor") << storedEdges(3000, 100, 3400, 500);
        QTest::newRow("above") << storedEdges(10, -900, 300, -100);
        // The point (10, 10) is on the screen, but a rectangle without area covers no pixel and
        // counts as off it.
        QTest::newRow("empty") << storedEdges(10, 10, 10, 10);
        QTest::newRow("int max corner") << storedEdges(INT_MAX, INT_MAX, INT_MAX, INT_MAX);
        QTest::newRow("int min corner") << storedEdges(INT_MIN, INT_MIN, INT_MIN, INT_MIN);
        // 1920 is the exclusive right edge, hence the first column off the screen. The row "one
        // pixel over the right edge" in repair_data starts at 1621 and is shifted instead.
        QTest::newRow("just past the right edge") << storedEdges(1920, 100, 2220, 400);
    }
    void whollyOffScreenKeepsCurrentPlacement()
    {
        QFETCH(StoredPlacement, stored);
        stored.show = 3; // maximised
        stored.flags = 2;
        stored.maxX = stored.maxY = 7;
        const WindowPlacement r =
            repairPlacement(stored.toPlacement(), current(), QRect(0, 0, 1920, 1080));
        // Compares the whole placement: none of the stored state, flags or maximised position set
        // above may leak into the result.
        QCOMPARE(r, current());
    }

    // The stored show command against the window's state now.
    void showState_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<State>("now");
        QTest::addColumn<State>("expected");
        QTest::addColumn<std::optional<int>>("unknown");
        const std::optional<int> none;
        QTest::newRow("minimize becomes restore") << 6 << State::Normal << State::Normal << none;
        // No window is in a minimise command: one minimised now is brought back all the same.
        QTest::newRow("minimize restores a window minimised now")
            << 6 << State::Minimised << State::Normal << none;
        QTest::newRow("maximised now wins") << 1 << State::Maximised << State::Maximised << none;
        QTest::newRow("normal stays") << 1 << State::Normal << State::Normal << none;
        QTest::newRow("minimized stays") << 2 << State::Normal << State::Minimised << none;
        QTest::newRow("maximised stays") << 3 << State::Normal << State::Maximised << none;
        QTest::newRow("restore is normal") << 9 << State::Normal << State::Normal << none;
        // Commands 6 and 7 both minimise, but 6 comes out as Normal and only 7 as Minimised.
        QTest::newRow("minimised without activation")
            << 7 << State::Normal << State::Minimised << none;
        // The number is carried along in unknownShowState, from where a later save can write it
        // back.
        QTest::newRow("unknown shows normally and is kept")
            << 5 << State::Normal << State::Normal << std::optional<int>(5);
        QTest::newRow("unknown gives way to maximised now")
            << INT_MIN << State::Maximised << State::Maximised << none;
    }
    void showState()
    {
        QFETCH(int, stored);
        QFETCH(State, now);
        QFETCH(State, expected);
        QFETCH(std::optional<int>, unknown);
        // Starts from current() so that the rectangle is on the screen; one off it would bring
        // back c whole, and the stored command would play no part.
        StoredPlacement s = StoredPlacement::from(current());
        s.show = stored;
        WindowPlacement c = current();
        c.state = now;
        const WindowPlacement r = repairPlacement(s.toPlacement(), c, QRect(0, 0, 1920, 1080));
        QCOMPARE(r.state, expected);
        QCOMPARE(r.unknownShowState, unknown);
    }

    // What a save writes for the placement's state.
    void saveWritesShowState_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<std::optional<int>>("unknown");
        QTest::addColumn<int>("written");
        const std::optional<int> none;
        // A minimised state is written as 9, which showState_data reads back as Normal, so the
        // next load does not give a minimised window.
        QTest::newRow("never minimised") << State::Minimised << none << 9;
        QTest::newRow("normal") << State::Normal << none << 1;
        QTest::newRow("maximised") << State::Maximised << none << 3;
        // An unknown number survives a save only while the state is Normal; in the next two rows
        // the state's own number replaces it.
        QTest::newRow("unknown kept while normal") << State::Normal << std::optional<int>(5) << 5;
        QTest::newRow("unknown gives way to minimised")
            << State::Minimised << std::optional<int>(5) << 9;
        QTest::newRow("unknown gives way to maximised")
            << State::Maximised << std::optional<int>(5) << 3;
    }
    void saveWritesShowState()
    {
        QFETCH(State, state);
        QFETCH(std::optional<int>, unknown);
        QFETCH(int, written);
        QFile::remove(profileFile());
        Application app;
        app.setProfileName(QStringLiteral("tst_placement"));
        WindowPlacement p = current();
        p.state = state;
        p.unknownShowState = unknown;
        app.setPlacement(p);
        app.saveWindowPlacement();
        // Reads the stored file itself, not the placement the Application holds.
        QSettings s(profileFile(), QSettings::IniFormat);
        QCOMPARE(s.value(QStringLiteral("Window/show")).toInt(), written);
        // The normal rectangle (100, 100) 300 x 300 with its right edge exclusive.
        QCOMPARE(s.value(QStringLiteral("Window/left")).toInt(), 100);
        QCOMPARE(s.value(QStringLiteral("Window/right")).toInt(), 400);
        QCOMPARE(s.value(QStringLiteral("Window/bottom")).toInt(), 400);
        // The show command, the flags, two positions of two numbers and four edges make ten keys.
        // All are written, even those this test leaves at their defaults; the count is exact
        // because the file was removed first.
        QCOMPARE(s.allKeys().size(), 10);
    }

    void loadUsesWindowForMissingValues()
    {
        QFile::remove(profileFile());
        Application app;
        app.setProfileName(QStringLiteral("tst_placement"));
        QWidget w;
        w.setGeometry(40, 50, 200, 150);
        app.loadWindowPlacement(&w);
        QCOMPARE(app.placement().normalGeometry, QRect(40, 50, 200, 150));
        QCOMPARE(app.placement().state, State::Normal);

        // Only two of the ten values now exist; the top, right and bottom edges still have to come
        // from the widget.
        app.profile().writeInt(QStringLiteral("Window"), QStringLiteral("left"), 60);
        app.profile().writeInt(QStringLiteral("Window"), QStringLiteral("show"), 6);
        app.loadWindowPlacement(&w);
        // Left edge 60, right edge still 240 (exclusive): 180 wide.
        QCOMPARE(app.placement().normalGeometry, QRect(60, 50, 180, 150));
        QCOMPARE(app.placement().state, State::Normal);
        // 6 is a known command that turns into Normal, so no number is left over to be kept.
        QCOMPARE(app.placement().unknownShowState, std::optional<int>());
    }

    // Loaded and saved again, what the program does not use goes back as it was read.
    void loadThenSaveWritesBackAsRead()
    {
        QFile::remove(profileFile());
        // 5 is a show command the program does not know, so this row also checks that
        // unknownShowState makes the whole trip.
        const QList<std::pair<QString, int>> values = {
            {"show", 5},     {"flags", 0x12},  {"minposx", -32000}, {"minposy", -32000},
            {"maxposx", -8}, {"maxposy", -31}, {"left", 10},        {"top", 20},
            {"right", 310},  {"bottom", 220}};
        {
            // The inner block ends the QSettings object, whose destructor writes pending changes
            // out, before the Application loads the file.
            QSettings s(profileFile(), QSettings::IniFormat);
            for (const auto& [key, value] : values)
                s.setValue(QStringLiteral("Window/") + key, value);
        }
        Application app;
        app.setProfileName(QStringLiteral("tst_placement"));
        QWidget w;
        // Differs from the stored rectangle in every edge, so a value taken from the widget by
        // mistake would show.
        w.setGeometry(40, 50, 200, 150);
        app.loadWindowPlacement(&w);
        QCOMPARE(app.placement().normalGeometry, QRect(10, 20, 300, 200));
        QCOMPARE(app.placement().flags, 0x12);
        QCOMPARE(app.placement().minimisedPosition, QPoint(-32000, -32000));
        QCOMPARE(app.placement().maximisedPosition, QPoint(-8, -31));
        // Saved into an empty profile, so that every value is written.
        const QString other = tavrel_test::sandbox->config + QStringLiteral("/Quenor/other.conf");
        QFile::remove(other);
        // The name comes before openProfile, so that the profile opened is other.conf.
        app.setProfileName(QStringLiteral("other"));
        app.openProfile(QStringLiteral("Quenor"));
        app.saveWindowPlacement();
        QSettings s(other, QSettings::IniFormat);
        for (const auto& [key, value] : values)
            QCOMPARE(s.value(QStringLiteral("Window/") + key).toInt(), value);
    }

    // The stored form of a placement and back: right and bottom edges one past QRect's.
    void storedFormRoundTrip()
    {
        WindowPlacement p;
        p.normalGeometry = QRect(-10, 5, 300, 200);
        p.state = State::Maximised;
        p.flags = 3;
        p.minimisedPosition = QPoint(1, 2);
        p.maximisedPosition = QPoint(-4, -5);
        const StoredPlacement s = StoredPlacement::from(p);
        // The order is show, flags, minimised position, maximised position, then left, top, right
        // and bottom. The exclusive edges are -10 + 300 = 290 and 5 + 200 = 205.
        QCOMPARE(s, (StoredPlacement{3, 3, 1, 2, -4, -5, -10, 5, 290, 205}));
        QCOMPARE(s.toPlacement(), p);
        // A minimised window is "shown minimised" as the window system tells it, "restored"
        // once saved.
        p.state = State::Minimised;
        QCOMPARE(StoredPlacement::from(p).show, 2);
        QCOMPARE(StoredPlacement::forSaving(p).show, 9);
        // Only the form made by from() brings Minimised back; the 9 made by forSaving() would read
        // as Normal.
        QCOMPARE(StoredPlacement::from(p).toPlacement().state, State::Minimised);
    }
};

TAVREL_TEST_MAIN(TestPlacement)
#include "tst_placement.moc"
