// The framed picture-and-caption button: its looks at rest, hovered, pressed and disabled,
// and the mouse handling that moves between them.
#include "testmain.h"
#include "widgets/helpbutton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>

namespace
{
constexpr QRgb kSentinel = 0xFF00A000; // green: never painted by the button

QImage render(HelpButton& b)
{
    QImage img(b.size(), QImage::Format_RGB32);
    img.fill(kSentinel);
    b.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

void mouse(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButtons held = Qt::NoButton)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, w.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

struct Fixture {
    QWidget parent;
    HelpButton button{&parent};
    Fixture()
    {
        button.setText(QStringLiteral("Ouvrir l'aide"));
        button.setGeometry(0, 0, 220, 40);
        button.setPictureColumn(70);
        button.setPictureSize(30);
        button.preparePictures();
        parent.resize(240, 60);
        parent.show();
    }
};
} // namespace

class TestHelpButton : public QObject
{
    Q_OBJECT

private slots:
    void picturesAreTheMappedQuestionMark()
    {
        Fixture f;
        QCOMPARE(f.button.normalPicture().size(), QSize(30, 30));
        QCOMPARE(f.button.hotPicture().size(), QSize(30, 30));
        const QImage hot = f.button.hotPicture().toImage();
        const QImage normal = f.button.normalPicture().toImage();
        // White became the hover colour in one and stayed the normal background in the other.
        QCOMPARE(hot.pixel(0, 0), HelpButton::kHoverBack.rgb());
        QCOMPARE(normal.pixel(0, 0), qRgb(255, 255, 255));
        // The question mark itself is navy in both.
        bool navy = false;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                navy |= qBlue(hot.pixel(x, y)) > 120 && qRed(hot.pixel(x, y)) < 40;
        QVERIFY(navy);
    }

    // The looks as the pointer brings them about: moved over the button, then pressed.
    void looks_data()
    {
        QTest::addColumn<bool>("hover");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<QRgb>("back");
        QTest::addColumn<QRgb>("pictureCorner");
        const QRgb white = qRgb(255, 255, 255), hover = HelpButton::kHoverBack.rgb();
        QTest::newRow("rest") << false << false << white << white;
        QTest::newRow("hover") << true << false << hover << hover;
        QTest::newRow("hover and pressed") << true << true << white << hover;
        // A press that no move over the button came before.
        QTest::newRow("pressed, pointer away") << false << true << white << white;
    }

    void looks()
    {
        QFETCH(bool, hover);
        QFETCH(bool, pressed);
        QFETCH(QRgb, back);
        QFETCH(QRgb, pictureCorner);
        Fixture f;
        if (hover) mouse(f.button, QEvent::MouseMove, QPoint(100, 20));
        if (pressed) mouse(f.button, QEvent::MouseButtonPress, QPoint(100, 20), Qt::LeftButton);
        QCOMPARE(f.button.isHovered(), hover);
        QCOMPARE(f.button.isPressed(), pressed);
        const QImage img = render(f.button);
        const QRgb frame = HelpButton::kFrameColour.rgb();
        QCOMPARE(img.pixel(0, 0), frame);
        QCOMPARE(img.pixel(219, 39), frame);
        QCOMPARE(img.pixel(219, 20), frame);
        QCOMPARE(img.pixel(200, 37), back);
        // The picture stands 20 pixels from the left edge, centred: (70 - 30) / 2, (40 - 30) / 2.
        QCOMPARE(img.pixel(20, 5), pictureCorner);
        QCOMPARE(img.pixel(19, 5), back);
        // The caption is dark blue, to the right of the picture column.
        bool caption = false;
        for (int y = 1; y < 39; ++y)
            for (int x = 70; x < 219; ++x)
                caption |= img.pixel(x, y) == HelpButton::kCaptionColour.rgb();
        QVERIFY(caption);
    }

    void disabledPaintsNothing()
    {
        Fixture f;
        mouse(f.button, QEvent::MouseMove, QPoint(100, 20));
        QVERIFY(f.button.isHovered());
        f.button.setEnabled(false);
        const QImage img = render(f.button);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                QCOMPARE(img.pixel(x, y), kSentinel);
    }

    void mouseMovesBetweenLooks()
    {
        Fixture f;
        QSignalSpy clicks(&f.button, &QAbstractButton::clicked);
        mouse(f.button, QEvent::MouseMove, QPoint(100, 20));
        QVERIFY(f.button.isHovered());
        QCOMPARE(render(f.button).pixel(200, 37), HelpButton::kHoverBack.rgb());

        mouse(f.button, QEvent::MouseButtonPress, QPoint(100, 20), Qt::LeftButton);
        QVERIFY(f.button.isPressed());
        QCOMPARE(render(f.button).pixel(200, 37), qRgb(255, 255, 255));

        // Dragged out: the press ends without a click, at rest.
        mouse(f.button, QEvent::MouseMove, QPoint(300, 20), Qt::LeftButton);
        QVERIFY(!f.button.isHovered());
        QVERIFY(!f.button.isPressed());
        mouse(f.button, QEvent::MouseButtonRelease, QPoint(300, 20));
        QCOMPARE(clicks.count(), 0);

        // A click over it: the rest look until the pointer moves again.
        mouse(f.button, QEvent::MouseMove, QPoint(100, 20));
        mouse(f.button, QEvent::MouseButtonPress, QPoint(100, 20), Qt::LeftButton);
        mouse(f.button, QEvent::MouseButtonRelease, QPoint(100, 20));
        QCOMPARE(clicks.count(), 1);
        QVERIFY(!f.button.isHovered());
        QVERIFY(!f.button.isPressed());
        mouse(f.button, QEvent::MouseMove, QPoint(101, 20));
        QVERIFY(f.button.isHovered());

        // Leaving ends the hover look.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&f.button, &leave);
        QVERIFY(!f.button.isHovered());
    }

    // A press and where the pointer goes before the release: once it has left the button the
    // press is over, and coming back does not revive it.
    void pressAndRelease_data()
    {
        QTest::addColumn<QList<QPoint>>("moves"); // while the button is held
        QTest::addColumn<int>("clicks");
        const QPoint in(100, 20), elsewhere(150, 30), out(300, 20), above(100, -5);
        QTest::newRow("released where pressed") << QList<QPoint>{} << 1;
        QTest::newRow("moved within") << QList<QPoint>{elsewhere} << 1;
        QTest::newRow("out, released outside") << QList<QPoint>{out} << 0;
        QTest::newRow("out and back") << QList<QPoint>{out, in} << 0;
        QTest::newRow("out above and back, moved within")
            << QList<QPoint>{above, in, elsewhere} << 0;
    }

    void pressAndRelease()
    {
        QFETCH(QList<QPoint>, moves);
        QFETCH(int, clicks);
        Fixture f;
        QSignalSpy clicked(&f.button, &QAbstractButton::clicked);
        QPoint at(100, 20);
        mouse(f.button, QEvent::MouseMove, at);
        mouse(f.button, QEvent::MouseButtonPress, at, Qt::LeftButton);
        for (const QPoint& p : moves)
            mouse(f.button, QEvent::MouseMove, at = p, Qt::LeftButton);
        mouse(f.button, QEvent::MouseButtonRelease, at);
        QCOMPARE(clicked.count(), clicks);
        QVERIFY(!f.button.isPressed());
        QVERIFY(!f.button.isDown());
    }
};

TAVREL_TEST_MAIN(TestHelpButton)
#include "tst_helpbutton.moc"
