#include "overlay/showwindow.h"
#include "overlay/windowsizing.h"
#include "testmain.h"

#include <QSignalSpy>
#include <QWidget>

namespace
{
const ScreenArea kFirst{QRect(0, 0, 800, 600), QRect(0, 0, 800, 570)};
const ScreenArea kSecond{QRect(800, 0, 640, 480), QRect(800, 20, 640, 460)};
} // namespace

class TestWindowSizing : public QObject
{
    Q_OBJECT

    // A plain window, shown, with the sizing watching it on two monitors of the test's own.
    struct Fixture {
        QWidget window{nullptr, Qt::FramelessWindowHint};
        ScreenAreas screens{kFirst, kSecond};
        WindowSizing sizing{window, [this] { return screens; }};
        QSignalSpy applied{&sizing, &WindowSizing::maximisedApplied};

        bool show(const QRect& at) { return showWindowAt(window, at); }
    };

private slots:
    // The history keeps the latest three distinct rectangles; the one a manager's maximise
    // comes back to is the latest not the size of a monitor (whole or work area).
    void normalRectangles_data()
    {
        QTest::addColumn<QList<QRect>>("noted");
        QTest::addColumn<QList<QRect>>("kept");
        QTest::addColumn<QRect>("latestNormal"); // invalid: none
        const QRect a(10, 10, 300, 200), b(20, 30, 310, 220), c(40, 50, 330, 240),
            d(60, 70, 350, 260);
        const QRect wholeSized(QPoint(5, 5), kSecond.geometry.size());
        const QRect workSized(QPoint(60, 50), kFirst.available.size());
        QTest::newRow("one") << QList<QRect>{a} << QList<QRect>{a} << a;
        QTest::newRow("a repeat is one") << QList<QRect>{a, a, b, b} << QList<QRect>{a, b} << b;
        QTest::newRow("the latest three") << QList<QRect>{a, b, c, d} << QList<QRect>{b, c, d} << d;
        QTest::newRow("the size before the position")
            << QList<QRect>{a, workSized, kFirst.available}
            << QList<QRect>{a, workSized, kFirst.available} << a;
        QTest::newRow("a whole monitor's size")
            << QList<QRect>{b, wholeSized} << QList<QRect>{b, wholeSized} << b;
        QTest::newRow("all monitor-sized") << QList<QRect>{workSized, wholeSized}
                                           << QList<QRect>{workSized, wholeSized} << QRect();
        QTest::newRow("nothing noted") << QList<QRect>{} << QList<QRect>{} << QRect();
    }
    void normalRectangles()
    {
        QFETCH(QList<QRect>, noted);
        QFETCH(QList<QRect>, kept);
        QFETCH(QRect, latestNormal);
        NormalRectangles history;
        for (const QRect& r : noted)
            history.note(r);
        QCOMPARE(history.rectangles(), kept);
        const std::optional<QRect> latest = history.latestNormal({kFirst, kSecond});
        QCOMPARE(latest.has_value(), latestNormal.isValid());
        if (latest) QCOMPARE(*latest, latestNormal);
    }

    // Maximise covers the work area of the monitor holding the window's centre, or of all of
    // them; restore brings back the rectangle from before, through a minimise too.
    void maximiseMinimiseRestore_data()
    {
        QTest::addColumn<QRect>("normal");
        QTest::addColumn<bool>("across");
        QTest::addColumn<QRect>("maximised");
        QTest::newRow("first monitor") << QRect(60, 50, 420, 330) << false << kFirst.available;
        QTest::newRow("second monitor") << QRect(900, 60, 400, 300) << false << kSecond.available;
        QTest::newRow("all monitors") << QRect(900, 60, 400, 300) << true << QRect(0, 0, 1440, 570);
    }
    void maximiseMinimiseRestore()
    {
        QFETCH(QRect, normal);
        QFETCH(bool, across);
        QFETCH(QRect, maximised);
        Fixture f;
        f.sizing.setAcrossScreens(across);
        QVERIFY(f.show(normal));

        f.sizing.post(SizeCommand::Maximise);
        QVERIFY(!f.sizing.isMaximised()); // posted
        QCoreApplication::processEvents();
        QVERIFY(f.sizing.isMaximised());
        QCOMPARE(f.window.geometry(), maximised);
        QVERIFY(!(f.window.windowState() & Qt::WindowMaximized));
        QCOMPARE(f.applied.size(), 1);
        QCOMPARE(f.applied.at(0).at(0).toBool(), true);
        QCOMPARE(f.sizing.restoreGeometry(), normal);

        f.sizing.apply(SizeCommand::Minimise); // the rectangle from before the maximise stays
        QCOMPARE(f.sizing.restoreGeometry(), normal);
        f.sizing.apply(SizeCommand::Restore);
        QCoreApplication::processEvents();
        QVERIFY(!f.sizing.isMaximised());
        QCOMPARE(f.window.geometry(), normal);
        QCOMPARE(f.applied.last().at(0).toBool(), false);
    }

    // Minimised by someone else, then brought back: a restore to where it was left, without
    // the window's own command.
    void othersMinimiseComesBackWhereLeft()
    {
        Fixture f;
        QVERIFY(f.show(QRect(60, 50, 420, 330)));
        const QRect left(90, 60, 410, 340);
        f.window.setGeometry(left);
        f.window.setWindowState(Qt::WindowMinimized);
        QCoreApplication::processEvents();
        QCOMPARE(f.sizing.restoreGeometry(), left);
        f.window.setWindowState(Qt::WindowNoState);
        QTRY_COMPARE(f.applied.size(), 1);
        QCOMPARE(f.applied.at(0).at(0).toBool(), false);
        QCOMPARE(f.window.geometry(), left);
    }

    // A maximise or full screen the window manager gave, its rectangle the size of a monitor
    // first: taken over as the own maximise, whose restore comes back to the rectangle from
    // before that size.
    void managerMaximiseBecomesOwn_data()
    {
        QTest::addColumn<Qt::WindowState>("state");
        QTest::addColumn<bool>("sizedFirst");
        QTest::newRow("maximised") << Qt::WindowMaximized << false;
        QTest::newRow("maximised, sized first") << Qt::WindowMaximized << true;
        QTest::newRow("full screen") << Qt::WindowFullScreen << false;
        QTest::newRow("full screen, sized first") << Qt::WindowFullScreen << true;
    }
    void managerMaximiseBecomesOwn()
    {
        QFETCH(Qt::WindowState, state);
        QFETCH(bool, sizedFirst);
        Fixture f;
        const QRect normal(60, 50, 420, 330);
        QVERIFY(f.show(normal));
        if (sizedFirst) {
            f.window.resize(kFirst.available.size());
            QCoreApplication::processEvents();
            QCOMPARE(f.window.size(), kFirst.available.size());
        }
        f.window.setWindowState(state);
        QTRY_VERIFY(f.sizing.isMaximised());
        QVERIFY(!(f.window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)));
        QCOMPARE(f.window.geometry(), kFirst.available);
        QCOMPARE(f.sizing.restoreGeometry(), normal);

        f.sizing.apply(SizeCommand::Restore);
        QCoreApplication::processEvents();
        QVERIFY(!f.sizing.isMaximised());
        QCOMPARE(f.window.geometry(), normal);
    }
};

TAVREL_TEST_MAIN(TestWindowSizing)
#include "tst_windowsizing.moc"
