/*
 * Plays short scripts of mouse, leave and focus events into a PictureButton, then checks the
 * picture it ends on, its hover flag and the number of clicks. The scripts are words in the data
 * rows: statesFollowMouse splits them, act turns a word into an event, and the event goes straight
 * to the widget, so the real pointer plays no part. paintsChosenImage sets the state directly
 * instead and compares the grabbed pixels with the picture loaded by name.
 */
#include "core/resources.h"
#include "testmain.h"
#include "widgets/picturebutton.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QSignalSpy>

namespace
{
// Five different pictures, two of them taken from other buttons, so a wrong choice shows up in the
// comparison.
const QString kNormal = QStringLiteral("quit"), kPressed = QStringLiteral("quit-pressed"),
              kHot = QStringLiteral("quit-hot"), kDisabled = QStringLiteral("help"),
              kLatched = QStringLiteral("settings-hot");
const QString kNone; // no picture

// The button argument is the one whose change caused the event, held those down after it: a left
// press has LeftButton in both, a left release has LeftButton and NoButton, and a move has no
// button of its own.
void mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// One user action on the button, spelled as in the data rows.
void act(PictureButton& b, const QString& step)
{
    // With the 21 by 21 size set in configure, x runs from 0 to 20, so 10 is inside and 40 is
    // outside.
    const QPoint in(10, 10), out(40, 10);
    if (step == u"in")
        mouse(&b, QEvent::MouseMove, in, Qt::NoButton, Qt::NoButton);
    else if (step == u"out")
        mouse(&b, QEvent::MouseMove, out, Qt::NoButton, Qt::NoButton);
    else if (step == u"in-held")
        mouse(&b, QEvent::MouseMove, in, Qt::NoButton, Qt::LeftButton);
    else if (step == u"out-held")
        mouse(&b, QEvent::MouseMove, out, Qt::NoButton, Qt::LeftButton);
    else if (step == u"press")
        mouse(&b, QEvent::MouseButtonPress, in, Qt::LeftButton, Qt::LeftButton);
    else if (step == u"release")
        mouse(&b, QEvent::MouseButtonRelease, in, Qt::LeftButton, Qt::NoButton);
    else if (step == u"leave") {
        QEvent e(QEvent::Leave);
        QCoreApplication::sendEvent(&b, &e);
    } else if (step == u"focus-out") {
        QFocusEvent e(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(&b, &e);
    } else
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
}

// Both sides of the comparison are brought to RGB32, since QImages of different formats do not
// compare equal.
QImage picture(const QString& name)
{
    return loadPicture(name).toImage().convertToFormat(QImage::Format_RGB32);
}
} // namespace

class TestPictureButton : public QObject
{
    Q_OBJECT

    void configure(PictureButton& b, bool withHot)
    {
        // An empty hot name gives a button that must not report hovering.
        b.setPictures({kNormal, kPressed, withHot ? kHot : kNone});
        b.resize(21, 21);
    }

private slots:
    void statesFollowMouse_data()
    {
        QTest::addColumn<bool>("withHot");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("image");
        QTest::addColumn<bool>("hover");
        QTest::addColumn<int>("clicks");
        // The steps are split at single spaces, so "in press release" becomes three; a doubled
        // space would give an empty step, which act rejects.
        auto row = [](const char* name, bool hot, const char* steps, const QString& image,
                      bool hover, int clicks) {
            QTest::newRow(name) << hot << QString::fromLatin1(steps).split(u' ') << image << hover
                                << clicks;
        };
        row("hover shows hot", true, "in", kHot, true, 0);
        row("no hot image never hovers", false, "in", kNormal, false, 0);
        row("moving out restores", true, "in out", kNormal, false, 0);
        row("leaving restores", true, "in leave", kNormal, false, 0);
        row("press shows pressed", true, "in press", kPressed, true, 0);
        row("click then normal until next move", true, "in press release", kNormal, false, 1);
        row("next move after click is hot again", true, "in press release in", kHot, true, 1);
        // The button is still down, yet the move replaces the pressed picture with the hot one. No
        // release follows, so the count stays at 0.
        row("held move inside takes hot image", true, "in press in-held", kHot, true, 0);
        // The release lands inside again, but the press ended at out-held, and the in-held after
        // it brings back neither the press nor the hover.
        row("dragging out ends the press without click", true, "in press out-held in-held release",
            kNormal, false, 0);
        row("focus loss restores", true, "in press focus-out", kNormal, false, 0);
    }
    void statesFollowMouse()
    {
        QFETCH(bool, withHot);
        QFETCH(QStringList, steps);
        QFETCH(QString, image);
        QFETCH(bool, hover);
        QFETCH(int, clicks);
        PictureButton b;
        configure(b, withHot);
        QSignalSpy clicked(&b, &QAbstractButton::clicked);
        for (const QString& s : steps)
            act(b, s);
        QCOMPARE(b.currentPicture(), image);
        QCOMPARE(b.isHovered(), hover);
        QCOMPARE(clicked.count(), clicks);
    }

    void paintsChosenImage_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("disabledImage");
        QTest::addColumn<bool>("latched");
        QTest::addColumn<QString>("expected"); // none: all white
        QTest::newRow("never set: white") << kNone << true << kNone << false << kNone;
        // The button does have a latched picture in this row, so white shows that latching has no
        // effect without a current one.
        QTest::newRow("never set but latched: white") << kNone << true << kNone << true << kNone;
        QTest::newRow("current") << kHot << true << kNone << false << kHot;
        QTest::newRow("disabled without its image keeps current")
            << kNormal << false << kNone << false << kNormal;
        QTest::newRow("disabled image") << kNormal << false << kDisabled << false << kDisabled;
        // The button is also disabled and has a disabled picture, so with the row above this
        // settles the order: latched, then disabled, then current.
        QTest::newRow("latched beats everything")
            << kPressed << false << kDisabled << true << kLatched;
    }
    void paintsChosenImage()
    {
        QFETCH(QString, current);
        QFETCH(QString, expected);
        QFETCH(bool, enabled);
        QFETCH(QString, disabledImage);
        QFETCH(bool, latched);
        PictureButton b;
        // The whole grabbed image is compared pixel for pixel, so the widget needs the size of the
        // pictures.
        b.resize(21, 21);
        // The picture the pointer selects is the normal one until the pointer comes.
        b.setPictures({current, kNone, kNone, kLatched, disabledImage});
        b.setLatched(latched);
        b.setEnabled(enabled);
        const QImage shown = b.grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (expected.isEmpty()) {
            QImage white(21, 21, QImage::Format_RGB32);
            white.fill(Qt::white);
            QCOMPARE(shown, white);
        } else {
            QCOMPARE(shown, picture(expected));
        }
    }
};

TAVREL_TEST_MAIN(TestPictureButton)
#include "tst_picturebutton.moc"
