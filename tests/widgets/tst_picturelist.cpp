/*
 * Checks PictureList down to single pixels: items are drawn into an image prefilled with a
 * sentinel colour and compared with the matching cell cut from the picture strip, the key colour
 * standing for the palette background. Another test opens the real list and measures its rows. The
 * remaining tests do without the widget: they compare the built-in pictures with what the PNG
 * reader returns, check the sizes of the picture resources, and hold fontForCellHeight against a
 * plain search over pixel sizes.
 */
#include "core/colours.h"
#include "core/resources.h"
#include "testmain.h"
#include "widgets/picturelist.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>

namespace
{
constexpr QRgb kSentinel = 0xFF102030;

// Calls the item painting directly, so no popup has to be open; pixels the item leaves alone keep
// the sentinel colour.
QImage drawItem(const PictureList& combo, int index, bool selected)
{
    QImage img(200, 22, QImage::Format_RGB32);
    img.fill(kSentinel);
    QPainter p(&img);
    combo.drawItem(p, img.rect(), index, selected);
    return img;
}

// Pixels of a strip cell: its magenta ones and the others.
QImage cell(const QString& strip, int index)
{
    // Cells are 20 by 14 and lie side by side: index 2 covers x = 40 to 59.
    return loadPicture(strip)
        .toImage()
        .convertToFormat(QImage::Format_RGB32)
        .copy(20 * index, 0, 20, 14);
}
} // namespace

class TestPictureList : public QObject
{
    Q_OBJECT
private slots:
    void blankWithoutPictures()
    {
        PictureList combo;
        combo.addItem(QStringLiteral("Mode Cache"));
        // Even when selected, an item without a strip paints neither highlight nor text.
        const QImage img = drawItem(combo, 0, true);
        QImage untouched(img.size(), img.format());
        untouched.fill(kSentinel);
        QCOMPARE(img, untouched);
    }

    void itemShowsPictureOnSystemColours_data()
    {
        QTest::addColumn<QString>("strip");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("selected");
        const QString axes = QStringLiteral("axes-strip"), modes = QStringLiteral("mode-strip");
        QTest::newRow("globe, highlighted") << axes << 0 << true;
        QTest::newRow("letters, plain") << axes << 2 << false;
        // This cell holds nothing but the key colour, so the background must show through at all
        // 280 pixels.
        QTest::newRow("empty cell shows no picture") << axes << 3 << true;
        QTest::newRow("four-headed arrow") << modes << 1 << true;
    }
    void itemShowsPictureOnSystemColours()
    {
        QFETCH(QString, strip);
        QFETCH(int, index);
        QFETCH(bool, selected);
        PictureList combo;
        for (int i = 0; i < 4; ++i)
            combo.addItem(QStringLiteral("Item %1").arg(i));
        QVERIFY(combo.setPictureStrip(strip));
        QVERIFY(combo.hasPictures());
        // The strip width divided by the cell width of 20: 60 / 20 = 3 for mode-strip, 80 / 20 = 4
        // for axes-strip.
        QCOMPARE(combo.pictureStrip().count(), strip == u"mode-strip" ? 3 : 4);

        const QImage img = drawItem(combo, index, selected);
        const QRgb back =
            combo.palette().color(selected ? QPalette::Highlight : QPalette::Base).rgb();
        const QImage pic = cell(strip, index);
        // Picture at the left, centred on the 22-pixel item: rows 4 to 17.
        int opaque = 0;
        // The offset of 4 is (22 - 14) / 2. Key pixels must show the background and the others
        // must arrive unchanged, neither scaled nor blended.
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 20; ++x) {
                const QRgb src = pic.pixel(x, y);
                const bool key = src == kKeyPixel;
                opaque += !key;
                QCOMPARE(img.pixel(x, y + 4), key ? back : src);
            }
        // Expected to be false only for cell 3 of axes-strip. Without this count, a cell that had
        // wrongly become all key colour would pass the loop above with no picture drawn.
        QCOMPARE(opaque > 0, index != 3 || strip != u"axes-strip");
        // The rest of the item is the system colour, with the text somewhere right of 25.
        QCOMPARE(img.pixel(22, 1), back);
        // A pixel that differs from the background counts as text, and both loops stop at the
        // first one. Starting at 25 keeps the 20-pixel picture out of the search.
        bool text = false;
        for (int x = 25; x < img.width() && !text; ++x)
            for (int y = 0; y < img.height() && !text; ++y)
                text = img.pixel(x, y) != back;
        QVERIFY(text);
    }

    void itemsAre22PixelsHigh()
    {
        PictureList combo;
        combo.addItem(QStringLiteral("Axes Espace"));
        combo.addItem(QStringLiteral("Axes Orientation"));
        // Showing the closed box must not create the list. findChild only looks for it, while
        // view() on a QComboBox would create it, so the calls to view() have to come after this
        // check.
        combo.show();
        // Made when first opened, not with the box.
        QVERIFY(!combo.findChild<QAbstractItemView*>());
        // The list as it opens, in the items' font, and opened a second time.
        for (int open = 0; open < 2; ++open) {
            combo.showPopup();
            QCOMPARE(combo.view()->font(), combo.itemFont());
            for (int row = 0; row < 2; ++row)
                QCOMPARE(combo.view()->visualRect(combo.model()->index(row, 0)).height(), 22);
            combo.hidePopup();
        }
        // A line of at most 20 pixels leaves at least 2 to spare in the 22-pixel row.
        QVERIFY(QFontMetrics(combo.itemFont()).height() <= 20);
        QVERIFY(combo.itemFont().bold());
    }

    // The pictures decoded when the program is built are what Qt's PNG reader gives for the
    // same resource: format, size, colour table and every pixel. The ones read at every start
    // (window icon, list pictures) are among them; large ones are left to the reader.
    void builtInPicturesAreWhatThePngReaderGives()
    {
        // With an empty table the loop below would pass without comparing anything.
        QVERIFY(kRawPictureCount > 0);
        for (int i = 0; i < kRawPictureCount; ++i) {
            const QString path = QString::fromUtf16(kRawPictures[i].path);
            const QImage decoded = readPngImage(path);
            // Needed before the comparison, because two null images compare equal.
            QVERIFY2(!decoded.isNull(), qPrintable(path));
            QCOMPARE(builtInPicture(path), decoded);
        }
        for (const char* path : {":/img/icon128_16.png", ":/img/icon128_48.png",
                                 ":/img/mode-strip.png", ":/img/axes-strip.png", ":/img/quit.png"})
            QVERIFY2(!builtInPicture(QString::fromLatin1(path)).isNull(), path);
        // The 256-pixel icon must be absent from the built-in pictures yet still readable as a
        // resource; a path with no picture behind it gives a null image.
        QVERIFY(builtInPicture(QStringLiteral(":/img/icon128_256.png")).isNull());
        QVERIFY(!readPngPicture(QStringLiteral(":/img/icon128_256.png")).isNull());
        QVERIFY(builtInPicture(QStringLiteral(":/img/none.png")).isNull());
    }

    void picturesAreDrawnToSize()
    {
        // Button pictures: 21 x 21, opaque, never the see-through colour.
        QStringList buttons{QStringLiteral("padlock-latched")};
        for (const char* name : {"quit", "help", "maximise", "minimise", "restore", "settings",
                                 "minus", "plus", "padlock"})
            for (const char* look : {"", "-pressed", "-hot"})
                buttons << QLatin1String(name) + QLatin1String(look);
        // Nine names in three looks make 27, and padlock-latched is the 28th.
        QCOMPARE(buttons.size(), 28);
        for (const QString& name : buttons) {
            for (const QString& path :
                 {picturePath(name), picturePath(name).replace(".png", "@2x.png")}) {
                const QImage img(path);
                QVERIFY2(!img.isNull(), qPrintable(path));
                QCOMPARE(img.size(), path.contains(u'@') ? QSize(42, 42) : QSize(21, 21));
                const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
                for (int y = 0; y < rgb.height(); ++y)
                    for (int x = 0; x < rgb.width(); ++x)
                        QVERIFY2(rgb.pixel(x, y) != kKeyPixel, qPrintable(path));
            }
        }
        QCOMPARE(QImage(picturePath(QStringLiteral("mode-strip"))).size(), QSize(60, 14));
        QCOMPARE(QImage(picturePath(QStringLiteral("axes-strip"))).size(), QSize(80, 14));
    }

    // The font of a cell is the largest size whose line fits it, as trying every size from
    // the cell's own down would find; the installed families, a missing one, tiny and big cells.
    void fontForCellHeightIsTheLargestThatFits()
    {
        // The reference answer: start at the cell height, but at least 1 because setPixelSize
        // needs a positive size, and step down until the line fits or the size is 1. For a cell of
        // -3 the search starts and ends at 1.
        const auto byEverySize = [](const QString& family, int cell, bool bold, bool italic) {
            QFont f(family);
            // The hint steers which font stands in when the family is not installed.
            f.setStyleHint(QFont::SansSerif);
            f.setBold(bold);
            f.setItalic(italic);
            int px = std::max(1, cell);
            f.setPixelSize(px);
            while (px > 1 && QFontMetrics(f).height() > cell)
                f.setPixelSize(--px);
            return px;
        };
        // Five families, twelve cell heights and four style combinations make 240 fonts to
        // compare.
        for (const QString& family :
             {QStringLiteral("Calibri"), QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"),
              QStringLiteral("Nimbus Mono PS"), QStringLiteral("No Such Family")})
            for (int cell : {-3, 0, 1, 2, 3, 7, 11, 13, 20, 33, 64, 150})
                for (bool bold : {false, true})
                    for (bool italic : {false, true}) {
                        const QFont f = fontForCellHeight(family, cell, bold, italic);
                        // Names the failing combination in the message, for example "Verdana 20 px
                        // bold".
                        const QByteArray where = QStringLiteral("%1 %2 px%3%4")
                                                     .arg(family)
                                                     .arg(cell)
                                                     .arg(bold ? " bold" : "")
                                                     .arg(italic ? " italic" : "")
                                                     .toUtf8();
                        QVERIFY2(f.pixelSize() == byEverySize(family, cell, bold, italic),
                                 where.constData());
                        QCOMPARE(f.bold(), bold);
                        QCOMPARE(f.italic(), italic);
                    }
    }
};

TAVREL_TEST_MAIN(TestPictureList)
#include "tst_picturelist.moc"
