// Font-name list: the search rule that selects the saved name, the sort order, the
// installed outline families, the painting of one item and the drop-down list.
#include "options/fontlist.h"
#include "testmain.h"

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QListView>
#include <QPainter>

// Checks the font-name list from its text rules up to its pixels. Prefix search, sorting and the
// filtering of reported families run on small literal lists, so their expected results don't
// depend on the machine; installedFamilies and itemPainting use the installed fonts and fail where
// no suitable scalable family exists. The painting tests draw items straight into an image and
// inspect it, without showing the list. A filled list is in sorted order, so rows are found by
// their text or compared with a sorted copy.
class TestFontList : public QObject
{
    Q_OBJECT
private slots:
    // The search starts at the item after the given index and looks at that index last. With index
    // 0 and Arial, Arial Black, Courier New, item 1 already begins with Arial, so the answer is 1
    // and not the exact match at 0. With one item, or when nothing later matches, the search comes
    // round to 0; no match gives -1.
    void search_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("found");
        QTest::newRow("Arial family after the first item")
            << QStringList{"Aharoni", "Arial", "Arial Black", "Arial Narrow"} << "Arial" << 1;
        QTest::newRow("first item Arial is searched last")
            << QStringList{"Arial", "Arial Black", "Courier New"} << "Arial" << 1;
        QTest::newRow("wraps to the first item, ignoring case")
            << QStringList{"Arial", "Courier New"} << "arial" << 0;
        QTest::newRow("prefix, not whole name")
            << QStringList{"Book", "Calibri Light", "Cambria"} << "CALIBRI" << 1;
        QTest::newRow("no match") << QStringList{"Arial", "Courier New"} << "Calibri" << -1;
        QTest::newRow("empty list") << QStringList{} << "Arial" << -1;
        QTest::newRow("single item") << QStringList{"Arial"} << "Arial" << 0;
    }
    void search()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, name);
        QFETCH(int, found);
        QCOMPARE(findItemByPrefix(items, name, 0), found);

        // The list keeps the order it was given when already sorted.
        FontList combo;
        QStringList sorted = items;
        sortFamilyNames(sorted);
        combo.setFamilies(items);
        // setFamilies sorts, so for a row given in another order the expected index wouldn't apply
        // to the combo.
        if (sorted != items) return;
        combo.selectSaved(name);
        QCOMPARE(combo.currentIndex(), found);
        QCOMPARE(combo.chosenFamily(), found < 0 ? QString() : items[found]);
    }

    void sortIgnoresCase()
    {
        QStringList names{"zeta", "Beta", "alpha", "Gamma", "delta"};
        sortFamilyNames(names);
        // A plain character comparison would put Beta and Gamma before alpha.
        QCOMPARE(names, (QStringList{"alpha", "Beta", "delta", "Gamma", "zeta"}));
        FontList combo;
        combo.setFamilies({"zeta", "Beta", "alpha"});
        QCOMPARE(combo.itemText(0), QStringLiteral("alpha"));
        QCOMPARE(combo.itemText(2), QStringLiteral("zeta"));
        QCOMPARE(combo.currentIndex(), -1);
        QCOMPARE(combo.chosenFamily(), QString());
    }

    // What the font database reports, as "name" or "name!" for a name with no font file of its
    // own, against what the list shows (before sorting).
    void familiesListed_data()
    {
        QTest::addColumn<QStringList>("reported");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("plain names pass")
            << QStringList{"DejaVu Sans", "Carlito"} << QStringList{"DejaVu Sans", "Carlito"};
        QTest::newRow("foundry suffix removed") << QStringList{"C059 [urw]"} << QStringList{"C059"};
        QTest::newRow("one item whatever the foundries")
            << QStringList{"Nimbus Sans [urw]", "Nimbus Sans [URW ]", "Nimbus Sans [UKWN]"}
            << QStringList{"Nimbus Sans"};
        QTest::newRow("plain and suffixed names of one family")
            << QStringList{"Foo", "Foo [bar]"} << QStringList{"Foo"};
        // The spelling met first is the one that is listed.
        QTest::newRow("names differing only in case are one family")
            << QStringList{"Foo [a]", "FOO [b]"} << QStringList{"Foo"};
        QTest::newRow("a longer name is another family")
            << QStringList{"Nimbus Sans [urw]", "Nimbus Sans Narrow [urw]"}
            << QStringList{"Nimbus Sans", "Nimbus Sans Narrow"};
        QTest::newRow("generic names without a file left out")
            << QStringList{"Monospace!", "DejaVu Sans", "Sans Serif!", "Serif!"}
            << QStringList{"DejaVu Sans"};
        QTest::newRow("one foundry with a file is enough")
            << QStringList{"Foo [a]!", "Foo [b]"} << QStringList{"Foo"};
        // A suffix goes only when it is a bracketed part after a space at the very end, with a
        // name before it: the first of these ends in Baz, the second has no name in front, the
        // third is never closed.
        QTest::newRow("brackets inside a name stay")
            << QStringList{"Foo [Bar] Baz", "[Qux]", "Odd ["}
            << QStringList{"Foo [Bar] Baz", "[Qux]", "Odd ["};
        QTest::newRow("nothing reported") << QStringList{} << QStringList{};
    }
    void familiesListed()
    {
        QFETCH(QStringList, reported);
        QFETCH(QStringList, listed);
        QList<ReportedFamily> families;
        // The trailing ! becomes a false flag, meaning no font file: "Foo [a]!" turns into Foo [a]
        // with false, "Foo [b]" keeps its text with true.
        for (const QString& r : reported)
            families.append({r.endsWith(u'!') ? r.chopped(1) : r, !r.endsWith(u'!')});
        QCOMPARE(listedFamilies(families), listed);
    }

    void installedFamilies()
    {
        const QStringList families = outlineFamilies();
        QVERIFY(!families.isEmpty());
        for (const QString& f : families) {
            QVERIFY2(QFontDatabase::isSmoothlyScalable(f), qPrintable(f));
            QVERIFY2(!f.endsWith(u']'), qPrintable(f)); // no foundry
            QCOMPARE(families.count(f), 1);
        }
        // The generic names map onto installed families but are none themselves.
        for (const char* generic : {"Monospace", "Sans Serif", "Serif"})
            QVERIFY2(!families.contains(QLatin1String(generic)), generic);
        FontList combo;
        combo.fillInstalled();
        QCOMPARE(combo.count(), families.size());
    }

    // The mark sits at the item's top-left corner for sfnt families only; the name never
    // starts left of 17 pixels.
    void itemPainting()
    {
        FontList combo;
        combo.setOwnFace(true);
        QString withMark, withoutMark;
        for (const QString& f : outlineFamilies()) {
            if (combo.hasOutlineMark(f)) {
                if (withMark.isEmpty()) withMark = f;
            } else if (withoutMark.isEmpty()) {
                withoutMark = f;
            }
        }
        // At least one marked family is required, while an unmarked one is tested only if the
        // machine has it.
        QVERIFY(!withMark.isEmpty());
        QStringList list{withMark};
        if (!withoutMark.isEmpty()) list.append(withoutMark);
        combo.setFamilies(list);
        const QRgb background = combo.normalBackground().rgb();
        for (int row = 0; row < combo.count(); ++row) {
            // Filling the list sorts it, so the marked family may be in either row and is
            // recognised by its name.
            const bool marked = combo.itemText(row) == withMark;
            QImage img(220, combo.itemHeight(), QImage::Format_RGB32);
            // Magenta shows through wherever paintItem leaves a pixel untouched, so the pixel loop
            // also proves that the whole rectangle is covered.
            img.fill(Qt::magenta);
            {
                // The inner scope ends the painter before the pixels are read.
                QPainter p(&img);
                combo.paintItem(&p, img.rect(), row, false);
            }
            int markPixels = 0, textPixels = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QRgb px = img.pixel(x, y);
                    QVERIFY(px != qRgb(255, 0, 255)); // mask colour never shows
                    if (px == background) continue;
                    if (x < FontList::kTextIndent)
                        ++markPixels;
                    else
                        ++textPixels;
                }
            QVERIFY(textPixels > 0);
            QCOMPARE(markPixels > 0, marked);
        }
    }

    // The drop-down list is made when first opened, and every time it opens its rows are
    // painted by the combo at the combo's item height.
    void droppedListUsesItemPainter()
    {
        FontList combo;
        combo.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif")});
        combo.show();
        // Asked through findChild because QComboBox::view() would itself create the list.
        QVERIFY(!combo.findChild<QAbstractItemView*>());
        // The second round checks that closing and reopening keeps the delegate and the row
        // height.
        for (int open = 0; open < 2; ++open) {
            combo.showPopup();
            QVERIFY(qobject_cast<FontItemDelegate*>(combo.itemDelegate()));
            auto* list = qobject_cast<QListView*>(combo.view());
            QVERIFY(list && list->uniformItemSizes());
            for (int row = 0; row < 2; ++row)
                QCOMPARE(list->visualRect(combo.model()->index(row, 0)).height(),
                         combo.itemHeight());
            combo.hidePopup();
        }
    }

    void selectedItemColours()
    {
        FontList combo;
        combo.setFamilies({QStringLiteral("DejaVu Sans")});
        QImage img(200, combo.itemHeight(), QImage::Format_RGB32);
        {
            QPainter p(&img);
            combo.paintItem(&p, img.rect(), 0, true);
        }
        // The name is short enough to leave the right edge free, so this corner shows bare
        // background.
        QCOMPARE(QColor(img.pixel(img.width() - 1, 0)), combo.selectedBackground());
        {
            QPainter p(&img);
            // Painted over the selected item from above without clearing the image, so leftover
            // text or highlight would show in the samples at mid-height, taken every 7 pixels.
            combo.paintItem(&p, img.rect(), -1, false); // nothing selected: background only
        }
        for (int x = 0; x < img.width(); x += 7)
            QCOMPARE(QColor(img.pixel(x, img.height() / 2)), combo.normalBackground());
    }
};

TAVREL_TEST_MAIN(TestFontList)
#include "tst_fontlist.moc"
