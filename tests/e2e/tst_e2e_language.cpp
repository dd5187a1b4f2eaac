// The language a started program speaks, on a real X server: English for an English locale,
// French for any other; F1 opens the help page of that language and the about box has its
// title in it.
#include "e2e.h"

using namespace e2e;

// Each data row starts the program afresh under one locale, presses F1 and reads the opener's log
// to see which help page was asked for, then clicks the strip's about button and matches the box's
// title. The X server is started once and shared by the rows, while the log and the start profile
// are renewed before each.
class TestE2ELanguage : public QObject, public OverlaySuite
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!exe().isEmpty(), "TAVREL_EXE names no program");
        QVERIFY2(m_x.start(), "no X server with a window manager");
    }

    void init()
    {
        // Qt Test runs this before every data row. A log kept from an earlier row could satisfy
        // the wait for the page at once, or fail the check for the other page.
        QFile::remove(m_x.openerLog());
        QVERIFY(writeStartProfile(m_x, QRect(200, 150, 500, 450), storeTestOpening));
    }

    void helpAndAboutBoxInTheLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("aboutTitle");
        QTest::addColumn<QByteArray>("otherPage");
        // The plain literal is stored as a QString, so the page columns need their explicit
        // QByteArray to match the declared type. The title is a pattern, anchored to match whole.
        QTest::newRow("en_US") << "en_US.UTF-8" << QByteArray("/html/explication_en.htm")
                               << "^About Tavrel Quenor$" << QByteArray("/html/explication.htm");
        QTest::newRow("en_GB") << "en_GB.UTF-8" << QByteArray("/html/explication_en.htm")
                               << "^About Tavrel Quenor$" << QByteArray("/html/explication.htm");
        QTest::newRow("fr_FR") << "fr_FR.UTF-8" << QByteArray("/html/explication.htm")
                               << "^A Propos du Tavrel Quenor$"
                               << QByteArray("/html/explication_en.htm");
        // German stands for a language that is neither of the two: it gets French, not English.
        QTest::newRow("de_DE") << "de_DE.UTF-8" << QByteArray("/html/explication.htm")
                               << "^A Propos du Tavrel Quenor$"
                               << QByteArray("/html/explication_en.htm");
        QTest::newRow("C.UTF-8") << "C.UTF-8" << QByteArray("/html/explication.htm")
                                 << "^A Propos du Tavrel Quenor$"
                                 << QByteArray("/html/explication_en.htm");
    }
    void helpAndAboutBoxInTheLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QByteArray, page);
        QFETCH(QString, aboutTitle);
        QFETCH(QByteArray, otherPage);
        // LC_ALL outranks every other locale variable the test's own environment may carry.
        QProcessEnvironment extra;
        extra.insert(QStringLiteral("LC_ALL"), locale);
        App app;
        QVERIFY2(startWindow(app, extra), "the overlay window did not appear");
        m_x.xdotool({"windowactivate", "--sync", QString::number(m_win)});
        m_x.key(QStringLiteral("F1"));
        QByteArray opened;
        // Until the log can be opened the poll just tries again; `opened` keeps the last text read
        // for the check below.
        QVERIFY2(waitFor([&] {
                     QFile log(m_x.openerLog());
                     if (!log.open(QIODevice::ReadOnly)) return false;
                     opened = log.readAll();
                     return opened.contains(page);
                 }),
                 "F1 did not ask the desktop to open the help page of the language");
        // Neither page name contains the other ("explication.htm" against "explication_en.htm"),
        // so a plain substring search tells them apart.
        QVERIFY2(!opened.contains(otherPage), opened.constData());
        m_x.click(centreOf(&StripLayout::aide));
        const qulonglong about = m_x.waitForWindow(aboutTitle);
        QVERIFY2(about, qPrintable(QStringLiteral("no about box titled ") + aboutTitle));
        m_x.xdotool({"windowactivate", "--sync", QString::number(about)});
        m_x.key(QStringLiteral("Escape"));
        QVERIFY(waitFor([&] { return m_x.windows(aboutTitle).isEmpty(); }));
        // Escape must close the about box alone, not the program.
        QVERIFY(app.running());
    }
};

TAVREL_E2E_MAIN(TestE2ELanguage)
#include "tst_e2e_language.moc"
