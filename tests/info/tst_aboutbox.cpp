// The about box and its links: texts, colours, what a press opens, the help button, and F1
// while the box is open over the running program.
#include "app/application.h"
#include "info/aboutbox.h"
#include "info/quenorinfo.h"
#include "testmain.h"

#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>

namespace
{
// Stands in for the desktop's handler of addresses and files.
class Opener : public QObject
{
    Q_OBJECT
public:
    // Addresses in the order they were handed over. init() empties the list, so a test can compare
    // its size with plain counts.
    QList<QUrl> opened;
    // Runs inside open(), after the address is recorded, so a test can look at the program's state
    // at the very moment something is opened.
    std::function<void()> onOpen;
public slots:
    // Called by name through QDesktopServices, which is given the string "open". It must therefore
    // stay a slot taking one QUrl; renaming it alone would still compile.
    void open(const QUrl& url)
    {
        opened.append(url);
        if (onOpen) onOpen();
    }
};

// Writes one key to the machine-wide settings; an invalid QVariant removes the key instead. The
// sync() puts the change in the file at once, so that another QSettings object, such as the one
// the program makes, finds it there.
void setMachine(const QString& key, const QVariant& value)
{
    QSettings s(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("Quenor"),
                QStringLiteral("Tavrel"));
    if (value.isValid())
        s.setValue(key, value);
    else
        s.remove(key);
    s.sync();
}

// Sends a press without the matching release, so a test that sees something opened knows that the
// press alone did it. The point (2, 2) has to lie inside the widget.
void press(QWidget* w, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
{
    QTest::mousePress(w, button, mods, QPoint(2, 2));
}

// Every pixel lies on the line from white to the box's dark blue, and some are dark.
bool paintedInTextColour(QWidget* w)
{
    // The picture starts out white, so places the widget leaves unpainted count as background.
    QImage img(w->size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    w->render(&img);
    bool dark = false;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            // White (255, 255, 255), a dark blue such as (0, 0, 128) and their half-way blend of
            // about (128, 128, 192) all have equal red and green and no less blue. A red or purple
            // text colour breaks the equality and fails here.
            if (qRed(p) != qGreen(p) || qBlue(p) < qRed(p)) return false;
            dark |= qRed(p) < 100;
        }
    // Without this a widget that paints no text at all would pass, since plain white satisfies the
    // colour test above.
    return dark;
}
} // namespace

// Qt Test runs the private slots in the order they are declared, with init() before each test and
// each data row. The tests share m_opener and the settings files, so a test that depends on the
// "Version" key puts it into the state it needs first.
class TestAboutBox : public QObject
{
    Q_OBJECT
    Opener m_opener;

private slots:
    void initTestCase()
    {
        // "file" and "ftp" are caught as well as the web schemes, so an address that should have
        // been refused shows up in m_opener.opened instead of starting a desktop program.
        for (const char* scheme : {"http", "https", "file", "ftp"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_opener, "open");
        // A loopback address, so that whatever reads this key does not go out to the network.
        setMachine(QStringLiteral("Service"), QStringLiteral("http://127.0.0.1:1"));
    }
    void cleanupTestCase()
    {
        // The registrations hold for the whole process and refer to m_opener, so they are taken
        // back while it still exists.
        for (const char* scheme : {"http", "https", "file", "ftp"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    void init()
    {
        m_opener.opened.clear();
        // The function set by helpButton() captures that test's local variables by reference, so
        // it must not survive into the next test.
        m_opener.onOpen = nullptr;
    }

    void textsAndColours()
    {
        // Removing the key brings up the "inconnue" text checked below.
        setMachine(QStringLiteral("Version"), QVariant());
        AboutBox box;
        QCOMPARE(box.windowTitle(), QStringLiteral("A Propos du Tavrel Quenor"));
        QCOMPARE(box.titleLabel()->text(), tavrelTitleText());
        QVERIFY(box.titleLabel()->text().startsWith(QStringLiteral("Tavrel Quenor / ")));
        QCOMPARE(box.versionLabel()->text(), QStringLiteral("Version : inconnue"));
        QCOMPARE(box.link(0).text(), makerWebAddress());
        QCOMPARE(box.link(1).text(), QStringLiteral("https://www.ipera.example"));
        QCOMPARE(box.helpButton().text(), QStringLiteral("Ouvrir l'aide"));
        // The title's line is 20 pixels whenever a size of its face gives that.
        const int titleLine = QFontMetrics(box.titleFont()).height();
        // Tries the title's own face at 1 to 20 pixels and stops at the first size whose line is
        // exactly 20 high, which tells whether the face can reach 20 at all.
        QFont probe = box.titleFont();
        bool twentyExists = false;
        for (int px = 1; px <= 20 && !twentyExists; ++px) {
            probe.setPixelSize(px);
            twentyExists = QFontMetrics(probe).height() == 20;
        }
        // A face whose line heights jump from 19 to 21 has no size that gives 20. The title must
        // then stay below 20 rather than go over.
        QVERIFY2(twentyExists ? titleLine == 20 : titleLine < 20,
                 qPrintable(QString::number(titleLine)));
        int logos = 0;
        // A label without a picture has a null pixmap of size 0 by 0 and adds nothing; each 48 by
        // 48 one adds 1.
        for (const QLabel* l : box.findChildren<QLabel*>())
            logos += l->pixmap().size() == QSize(48, 48);
        QCOMPARE(logos, 2);
        box.show();
        // Links look like every other text: dark blue on white, before and after a press.
        QVERIFY(paintedInTextColour(&box.link(0)));
        QVERIFY(paintedInTextColour(box.versionLabel()));
        press(&box.link(0));
        QVERIFY(paintedInTextColour(&box.link(0)));
        QCOMPARE(box.link(1).cursor().shape(), Qt::PointingHandCursor);
        // Saves a picture of the box only when TAVREL_SHOT holds a path; an ordinary run writes
        // nothing.
        if (!qEnvironmentVariableIsEmpty("TAVREL_SHOT"))
            box.grab().save(qEnvironmentVariable("TAVREL_SHOT"));
    }

    // The "Version" line as the installer wrote it in the machine-wide file.
    void versionFromTheMachineSettings_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QByteArray("Version=2.0 (2009)") << "Version : 2.0 (2009)";
        // QSettings splits an unquoted value at its commas, so this one reads back as the list
        // "2.0" and "build 7". The box has to join the parts again to show the line as it was
        // written.
        QTest::newRow("with a comma")
            << QByteArray("Version=2.0, build 7") << "Version : 2.0, build 7";
        // Inside quotes the comma does not split, and the value arrives as a single text.
        QTest::newRow("quoted, with a comma")
            << QByteArray("Version=\"2.0, build 8\"") << "Version : 2.0, build 8";
        QTest::newRow("missing") << QByteArray() << "Version : inconnue";
    }

    void versionFromTheMachineSettings()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, shown);
        Application app;
        QFile file(tavrel_test::sandbox->system + QStringLiteral("/Quenor/Tavrel.conf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The line is written by hand because QSettings would put quotes round a value with a
        // comma, and the unquoted row could not be tested. An empty line leaves the file without a
        // "Version" key.
        file.write("[General]\nService=http://127.0.0.1:1\n" + line + '\n');
        file.close();
        AboutBox box;
        QCOMPARE(box.versionLabel()->text(), shown);
        // Takes only "Version" out again; "Service" stays in the file for the tests that follow.
        setMachine(QStringLiteral("Version"), QVariant());
    }

    void versionTextFromMachineSettings()
    {
        const QString dir = tavrel_test::sandbox->system + QStringLiteral("/Quenor");
        QDir().mkpath(dir);
        // With no machine-wide file the answer must be an empty optional, which is different from
        // an empty text.
        QFile::remove(dir + QStringLiteral("/Tavrel.conf"));
        QVERIFY(!installedVersionText().has_value());
        QFile f(dir + QStringLiteral("/Tavrel.conf"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[General]\nVersion=2.1.0\n");
        f.close();
        // value_or() turns a missing version into a failed comparison instead of a read from an
        // empty optional.
        QCOMPARE(installedVersionText().value_or(QString()), QStringLiteral("2.1.0"));
        // The user's own file never provides it.
        QFile::remove(dir + QStringLiteral("/Tavrel.conf"));
        QDir().mkpath(tavrel_test::sandbox->config + QStringLiteral("/Quenor"));
        QFile u(tavrel_test::sandbox->config + QStringLiteral("/Quenor/Tavrel.conf"));
        QVERIFY(u.open(QIODevice::WriteOnly));
        // An ordinary user-scope lookup would find this 9.9, so the check below fails if the
        // version is ever read that way.
        u.write("[General]\nVersion=9.9\n");
        u.close();
        QVERIFY(!installedVersionText().has_value());
    }

    void linkPress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<bool>("beeps");
        // Both the label and the target are given: the target decides what opens, and "Quenor" is
        // only shown.
        QTest::newRow("target") << "Quenor"
                                << "https://www.quenor.example"
                                << "https://www.quenor.example" << false;
        // With no target the label's own text serves as the address.
        QTest::newRow("own text") << "http://www.ipera.example"
                                  << ""
                                  << "http://www.ipera.example" << false;
        // Nothing to open is not a failure: openFailed stays silent too.
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "" << false;
        QTest::newRow("not a web address") << "ftp://www.quenor.example/f"
                                           << ""
                                           << "" << true;
        // m_opener also handles "file", so if the link let this through, the address would be
        // recorded and the count of 0 would fail.
        QTest::newRow("a file") << ""
                                << "file:///etc/passwd"
                                << "" << true;
    }

    void linkPress()
    {
        QFETCH(QString, text);
        QFETCH(QString, target);
        QFETCH(QString, opened);
        QFETCH(bool, beeps);
        QWidget parent;
        // Declared after its parent and therefore destroyed before it, so the parent does not
        // delete an object that lives on the stack.
        LinkLabel link(text, &parent);
        link.setTarget(target);
        link.setGeometry(0, 0, 200, 20);
        parent.show();
        QSignalSpy failed(&link, &LinkLabel::openFailed);
        // A right press does nothing; the left press opens, whatever the release does.
        press(&link, Qt::RightButton);
        QVERIFY(m_opener.opened.isEmpty());
        press(&link);
        QCOMPARE(m_opener.opened.size(), opened.isEmpty() ? 0 : 1);
        if (!opened.isEmpty()) QCOMPARE(m_opener.opened[0], QUrl(opened));
        QCOMPARE(failed.count(), beeps ? 1 : 0);
        // Return and Space do what the press does; a modified Return does not.
        QTest::keyClick(&link, Qt::Key_Return);
        QTest::keyClick(&link, Qt::Key_Space);
        QTest::keyClick(&link, Qt::Key_Return, Qt::ControlModifier);
        // One press, one Return and one Space make 3; Ctrl+Return adds none. A refused address
        // gives 3 openFailed signals by the same count.
        QCOMPARE(m_opener.opened.size(), opened.isEmpty() ? 0 : 3);
        for (const QUrl& url : std::as_const(m_opener.opened))
            QCOMPARE(url, QUrl(opened));
        QCOMPARE(failed.count(), beeps ? 3 : 0);
    }

    // Tab goes link, link, help button; the link that has the keyboard shows a focus frame.
    void linksFromTheKeyboard()
    {
        AboutBox box;
        box.show();
        // Only an active window has a focus widget, so the comparisons below would see null
        // without this wait.
        QVERIFY(QTest::qWaitForWindowActive(&box));
        box.link(1).setFocus(Qt::TabFocusReason);
        QTest::keyClick(&box.link(1), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), &box.helpButton());
        QTest::keyClick(&box.helpButton(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), &box.link(0));
        // Taken while link 0 has the focus and compared after Tab has moved it on. The focus frame
        // is what should differ between the two pictures.
        const QImage focused = box.link(0).grab().toImage();
        QTest::keyClick(&box.link(0), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), &box.link(1));
        QVERIFY2(box.link(0).grab().toImage() != focused, "no focus frame on the focused link");
    }

    // The box closes first, then the help page opens; Escape opens nothing.
    void helpButton()
    {
        Application app;
        AboutBox box;
        // The box only asks for help; opening the page is left to whoever listens, which here is
        // the test.
        connect(&box, &AboutBox::helpRequested, this, [&] { app.openHelp(); });
        // Starts as true, so the last check also fails if the help page is not opened at all.
        bool visibleWhenHelpOpened = true;
        m_opener.onOpen = [&] { visibleWhenHelpOpened = box.isVisible(); };
        // exec() blocks until the box closes, so the click is queued beforehand and delivered once
        // the box's own event loop runs.
        QTimer::singleShot(0, &box, [&] { QTest::mouseClick(&box.helpButton(), Qt::LeftButton); });
        QCOMPARE(box.exec(), int(QDialog::Accepted));
        QCOMPARE(m_opener.opened.size(), 1);
        QCOMPARE(m_opener.opened[0], QUrl::fromLocalFile(app.helpPath()));
        QVERIFY(!visibleWhenHelpOpened);

        m_opener.opened.clear();
        AboutBox again;
        QTimer::singleShot(0, &again, [&] { QTest::keyClick(&again, Qt::Key_Escape); });
        QCOMPARE(again.exec(), int(QDialog::Rejected));
        QVERIFY(m_opener.opened.isEmpty());
    }

    // In the running program F1 opens the help and the box stays open; Shift+F1 does nothing.
    void helpKeyInTheRunningProgram()
    {
        Application app;
        bool stayedOpen = false;
        // The -1 tells "the key was not sent" from "the key opened nothing".
        int openedByF1 = -1, openedByShiftF1 = -1;
        QTimer poll;
        // app.run() does not return while the program is up, so the whole scenario runs from this
        // timer, which waits until the main window is visible.
        poll.callOnTimeout([&] {
            QWidget* main = app.mainWindow();
            if (!main || !main->isVisible()) return;
            // Must come before box.exec(): its event loop would let the timer fire again and open
            // a second box.
            poll.stop();
            // Nothing here connects helpRequested, so a page opened by F1 comes from the running
            // program and not from the test.
            AboutBox box(main);
            QTimer::singleShot(0, &box, [&] {
                // Shift+F1 goes first, so its count should be 0; the F1 after it should bring the
                // count to 1.
                QTest::keyClick(&box, Qt::Key_F1, Qt::ShiftModifier);
                openedByShiftF1 = int(m_opener.opened.size());
                QTest::keyClick(&box, Qt::Key_F1);
                openedByF1 = int(m_opener.opened.size());
                stayedOpen = box.isVisible();
                // Ends box.exec(), after which closing the main window lets app.run() return.
                box.reject();
            });
            box.exec();
            main->close();
        });
        poll.start(20);
        app.run();
        QCOMPARE(openedByShiftF1, 0);
        QCOMPARE(openedByF1, 1);
        QCOMPARE(m_opener.opened[0], QUrl::fromLocalFile(app.helpPath()));
        QVERIFY(stayedOpen);
    }
};

TAVREL_TEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
