// Settings dialog: values in and out, clamping of the numeric fields, closing without OK,
// the automatic colour, focus, tab order and placement.
#include "options/colourbutton.h"
#include "options/fontlist.h"
#include "options/settingsdialog.h"
#include "options/shortcutfield.h"
#include "testmain.h"

#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>

namespace
{
// All values of a look in one comparable struct. The order is its own, not that of Settings::Look,
// and the tests fill it with positional braces: mask, border, thickness, axis, font, size, text,
// background.
struct Values {
    QColor cache, border;
    int thickness;
    QColor axis;
    QString font;
    int size;
    QColor text, back;
    bool operator==(const Values&) const = default;
};
// Converts between the two orders on the way in: the axis colour moves in front of the border
// colour. Two swapped colours would still compile.
void put(SettingsDialog& d, const Values& v)
{
    d.setLook(
        Settings::Look{v.cache, v.axis, v.border, v.thickness, v.font, v.size, v.text, v.back});
}
Values get(const SettingsDialog& d)
{
    return {d.look().maskColour,  d.look().borderColour,   d.look().borderThickness,
            d.look().axisColour,  d.look().labelFace,      d.look().labelSize,
            d.look().labelColour, d.look().labelBackground};
}
QString name(const QColor& c)
{
    return c.isValid() ? c.name() : QStringLiteral("automatic");
}
// Argument-dependent lookup finds this for QCOMPARE because it is in the same namespace as Values.
// QtTest frees the result with delete[], so the text is copied by qstrdup, while the temporary
// byte array still exists.
char* toString(const Values& v)
{
    return qstrdup(QStringLiteral("%1 %2 %3 %4 '%5' %6 %7 %8")
                       .arg(name(v.cache), name(v.border))
                       .arg(v.thickness)
                       .arg(name(v.axis), v.font)
                       .arg(v.size)
                       .arg(name(v.text), name(v.back))
                       .toUtf8()
                       .constData());
}
} // namespace

// Each test builds a dialog of its own, gives it values, drives it through its controls and reads
// the values back. Behind many of them is the rule that the values handed back by look(),
// shortcuts() or maskOpacity() are separate from what the controls show. Accepting the dialog
// carries the shown values over; Escape, the close box and reject leave the stored ones exactly as
// given, out-of-range numbers included.
class TestSettingsDialog : public QObject
{
    Q_OBJECT

    static void showAndWait(SettingsDialog& d)
    {
        d.show();
        // QVERIFY returns only from this helper: on failure the test is marked failed, and the
        // caller still goes on to its next line.
        QVERIFY(QTest::qWaitForWindowExposed(&d));
    }

private slots:
    // The thickness box runs from 0 to 30 and the size box from 10 to 70. A value outside is moved
    // to the nearest end: 45 to 30, -4 to 0, 5 to 10, 71 to 70.
    void numbers_data()
    {
        QTest::addColumn<int>("thickness");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("shownThickness");
        QTest::addColumn<int>("shownSize");
        QTest::newRow("in range") << 7 << 33 << 7 << 33;
        QTest::newRow("zero thickness accepted") << 0 << 10 << 0 << 10;
        QTest::newRow("45 shown as 30, size 5 as 10") << 45 << 5 << 30 << 10;
        QTest::newRow("above the size range") << 30 << 71 << 30 << 70;
        QTest::newRow("negative thickness") << -4 << 20 << 0 << 20;
        // The limits of int have to clamp as well, which rules out arithmetic on the value before
        // it is compared with the bounds.
        QTest::newRow("extreme stored values") << INT_MAX << INT_MIN << 30 << 10;
    }
    void numbers()
    {
        QFETCH(int, thickness);
        QFETCH(int, size);
        QFETCH(int, shownThickness);
        QFETCH(int, shownSize);
        SettingsDialog d;
        d.setLook([&] {
            Settings::Look l = d.look();
            l.borderThickness = thickness;
            return l;
        }());
        // The second call starts from look() again, so the thickness set just before must survive
        // it.
        d.setLook([&] {
            Settings::Look l = d.look();
            l.labelSize = size;
            return l;
        }());
        showAndWait(d);
        QCOMPARE(d.thicknessBox()->text(), QString::number(shownThickness));
        QCOMPARE(d.sizeBox()->text(), QString::number(shownSize));
        QTest::mouseClick(d.okButton(), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // OK stores what the boxes show: 45 went in, 30 comes out.
        QCOMPARE(d.look().borderThickness, shownThickness);
        QCOMPARE(d.look().labelSize, shownSize);
    }

    // The stored thickness is 12, and the two ways in differ. Typed keys pass the validator one at
    // a time: the first 9 is within 0 to 30, the second would make 99 and is refused, so 9 stays.
    // Text set on the line edit bypasses the validator, and on OK a text that isn't a number in
    // range is dropped in favour of 12.
    void typedText_data()
    {
        QTest::addColumn<bool>("typed"); // typed keys (through the validator) or set as text
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("letters typed") << true << "abc" << 12;
        QTest::newRow("99 typed keeps the first digit only") << true << "99" << 9;
        QTest::newRow("letters in the box") << false << "abc" << 12;
        QTest::newRow("99 in the box") << false << "99" << 12;
        QTest::newRow("negative in the box") << false << "-3" << 12;
        QTest::newRow("empty box") << false << "" << 12;
        QTest::newRow("valid number") << false << "25" << 25;
    }
    void typedText()
    {
        QFETCH(bool, typed);
        QFETCH(QString, text);
        QFETCH(int, expected);
        SettingsDialog d;
        d.setLook([&] {
            Settings::Look l = d.look();
            l.borderThickness = 12;
            return l;
        }());
        showAndWait(d);
        auto* edit = d.thicknessBox()->findChild<QLineEdit*>();
        QVERIFY(edit);
        if (typed) {
            d.thicknessBox()->setFocus();
            // With the 12 selected, the first accepted key replaces it; refused letters leave it
            // as it is.
            d.thicknessBox()->selectAll();
            QTest::keyClicks(d.thicknessBox(), text);
            QTest::keyClick(d.thicknessBox(), Qt::Key_Return); // on to the default button
        } else {
            edit->setText(text);
            // click() moves no focus, so the spin box gets no focus-out event in which it would
            // correct its text first.
            d.okButton()->click(); // the box keeps its text: the read-back rule decides
        }
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.look().borderThickness, expected);
    }

    void closingKeepsValues_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape") << "escape";
        QTest::newRow("close box") << "close";
        QTest::newRow("reject") << "reject";
    }
    void closingKeepsValues()
    {
        QFETCH(QString, how);
        // 45 and 5 are outside the boxes' ranges and the font isn't expected in the list, so the
        // controls can't show these values as they are. Reading them back unchanged proves that
        // they don't come from the controls.
        const Values before{QColor(0x56, 0x34, 0x12), kAutomaticColour, 45,
                            QColor(255, 0, 0),        "Nowhere Font",   5,
                            QColor(255, 255, 255),    kAutomaticColour};
        SettingsDialog d;
        put(d, before);
        showAndWait(d);
        // Edit everything first: none of it may come back.
        d.colourButton(SettingsDialog::Colour::Mask)->setColour(QColor(0, 0, 0));
        d.colourButton(SettingsDialog::Colour::TextBackground)->setColour(QColor(0xEF, 0xCD, 0xAB));
        d.thicknessBox()->setValue(3);
        d.sizeBox()->setValue(40);
        if (d.fontList()->count() > 0) d.fontList()->setCurrentIndex(0);
        if (how == u"escape")
            QTest::keyClick(&d, Qt::Key_Escape);
        else if (how == u"close")
            d.close();
        else
            d.reject();
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(get(d), before);
    }

    void okHandsBackEdits()
    {
        SettingsDialog d;
        const QColor white(255, 255, 255), black(0, 0, 0);
        // Read in the order of Values: mask white, border black, thickness 1, axis black, then
        // size 20, text black and background white.
        put(d, {white, black, 1, black, "Nowhere Font", 20, black, white});
        showAndWait(d);
        QCOMPARE(d.fontList()->currentIndex(), -1); // no family begins with that name
        d.colourButton(SettingsDialog::Colour::Border)->setColour(QColor(0xA5, 0x2A, 0x00));
        d.colourButton(SettingsDialog::Colour::Axis)->setColour(QColor(0x00, 0x40, 0x40));
        d.colourButton(SettingsDialog::Colour::Text)->setColour(QColor(0x80, 0x00, 0x80));
        d.sizeBox()->setValue(44);
        d.accept();
        // The list showed nothing and was not touched: the saved name stays.
        QCOMPARE(get(d), (Values{white, QColor(0xA5, 0x2A, 0x00), 1, QColor(0x00, 0x40, 0x40),
                                 "Nowhere Font", 44, QColor(0x80, 0x00, 0x80), white}));
    }

    void savedFontSelected()
    {
        SettingsDialog d;
        const QStringList families = outlineFamilies();
        QVERIFY(!families.isEmpty());
        d.setLook([&] {
            Settings::Look l = d.look();
            // Three letters are a prefix of at least the first family, so a match is certain, but
            // another family may match before it: the search looks at item 0 last.
            l.labelFace = families.first().left(3);
            return l;
        }());
        showAndWait(d);
        FontList* list = d.fontList();
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items.append(list->itemText(i));
        QCOMPARE(list->currentIndex(), findItemByPrefix(items, d.look().labelFace, 0));
        QVERIFY(list->currentIndex() >= 0);
        const QString saved = d.look().labelFace;
        d.accept();
        QCOMPARE(d.look().labelFace, saved); // shown, not chosen: the stored name is not rewritten
    }

    // Return, Space and the font list from the dialog's opening: steps are "Return" or "Space"
    // to the focused control, "pick" (a colour taken with the mouse from the first button's
    // palette), "list Down" (a family chosen in the list with the keyboard) and "OK" (clicked).
    // Then the dialog has ended by OK or not, the palette is open or not, and the stored font
    // name is `stored` ("=list": the family the list shows).
    void keysAndFontList_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("palette");
        QTest::addColumn<QString>("stored");
        QTest::newRow("Return on the first focus takes the dialog")
            << "DejaVu Sans" << QStringList{"Return"} << true << false << "DejaVu Sans";
        QTest::newRow("Space on the first focus opens the palette")
            << "DejaVu Sans" << QStringList{"Space"} << false << true << "DejaVu Sans";
        QTest::newRow("Return after a colour picked with the mouse takes the dialog")
            << "DejaVu Sans" << QStringList{"pick", "Return"} << true << false << "DejaVu Sans";
        QTest::newRow("a saved face that is not installed is kept")
            << "Calibri" << QStringList{"OK"} << true << false << "Calibri";
        QTest::newRow("a saved name the list only begins with is kept")
            << "DejaVu" << QStringList{"OK"} << true << false << "DejaVu";
        QTest::newRow("a family chosen in the list replaces it")
            << "Calibri" << QStringList{"list Down", "OK"} << true << false << "=list";
        // A family that several foundries install shows and stays under its own name.
        QString shared;
        // Some font databases report names like C059 [urw]. The first such name is cut at its last
        // " [", giving C059, and the row exists only on machines where one is found.
        for (const QString& f : QFontDatabase::families())
            if (f.endsWith(u']') && f.contains(QStringLiteral(" ["))) {
                shared = f.left(f.lastIndexOf(QStringLiteral(" [")));
                break;
            }
        if (!shared.isEmpty())
            QTest::newRow("a family of several foundries is kept as named")
                << shared << QStringList{"OK"} << true << false << shared;
    }
    // Plays the steps in order against the dialog, then compares the end state. A step that isn't
    // one of the four words tested for counts as OK, so a misspelt one clicks the OK button.
    void keysAndFontList()
    {
        QFETCH(QString, saved);
        QFETCH(QStringList, steps);
        QFETCH(bool, accepted);
        QFETCH(bool, palette);
        QFETCH(QString, stored);
        SettingsDialog d;
        d.setLook([&] {
            Settings::Look l = d.look();
            l.labelFace = saved;
            return l;
        }());
        showAndWait(d);
        ColourButton* first = d.colourButton(SettingsDialog::Colour::Mask);
        QCOMPARE(d.focusWidget(), first);
        // Stays the stored colour unless a pick step changes it, so the last check also proves
        // that the other accepted rows leave the colour alone.
        QColor picked = d.look().maskColour;
        for (const QString& step : steps) {
            if (step == u"Return" || step == u"Space") {
                QWidget* to = d.focusWidget();
                QVERIFY(to);
                QTest::keyClick(to, step == u"Return" ? Qt::Key_Return : Qt::Key_Space);
            } else if (step == u"pick") {
                QTest::mouseClick(first, Qt::LeftButton);
                ColourPalette* popup = first->popup();
                QVERIFY(popup);
                const QPoint at = popup->popupLayout().cell(1).center();
                // The release accepts the hot entry, so the hover has to come first to make cell 1
                // hot.
                QMouseEvent move(QEvent::MouseMove, at, popup->mapToGlobal(at), Qt::NoButton,
                                 Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(popup, &move);
                QTest::mouseRelease(popup, Qt::LeftButton, {}, at);
                picked = g_colourTable[1].colour;
                QCOMPARE(first->colour(), picked);
                // The focus must be back on the button: the Return of the next step goes to
                // d.focusWidget().
                QCOMPARE(d.focusWidget(), first);
            } else if (step == u"list Down") {
                d.fontList()->setFocus();
                QTest::keyClick(d.fontList(), Qt::Key_Down);
                QVERIFY(d.fontList()->currentIndex() >= 0);
            } else {
                QTest::mouseClick(d.okButton(), Qt::LeftButton);
            }
        }
        QCOMPARE(!d.isVisible() && d.result() == QDialog::Accepted, accepted);
        QCOMPARE(first->isPopupOpen(), palette);
        // The Space row ends with the palette open; it is closed here while the dialog still
        // exists.
        if (ColourPalette* popup = first->popup()) QTest::keyClick(popup, Qt::Key_Escape);
        // currentText is read after the steps because the chosen family depends on the installed
        // fonts. In the row that doesn't accept, the stored name is simply the saved one.
        QCOMPARE(d.look().labelFace, stored == u"=list" ? d.fontList()->currentText() : stored);
        if (accepted) QCOMPARE(d.look().maskColour, picked);
    }

    // Covers the one choice that isn't a colour of the table: it must survive the pop-up, the
    // button and the stored look without turning into a concrete colour such as black, with which
    // it shares its brightness.
    void automaticRoundTrip()
    {
        SettingsDialog d;
        d.setLook([&] {
            Settings::Look l = d.look();
            l.maskColour = QColor(255, 0, 0);
            return l;
        }());
        showAndWait(d);
        ColourButton* button = d.colourButton(SettingsDialog::Colour::Mask);
        QCOMPARE(button->colour(), QColor(255, 0, 0));
        QTest::mouseClick(button, Qt::LeftButton);
        ColourPalette* popup = button->popup();
        QVERIFY(popup);
        const QPoint at = popup->popupLayout().defaultBox.center();
        QMouseEvent move(QEvent::MouseMove, at, popup->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(popup, &move);
        QTest::mouseRelease(popup, Qt::LeftButton, {}, at);
        QCOMPARE(button->colour(), kAutomaticColour);
        QVERIFY(d.isVisible()); // the pop-up's keys and clicks never end the dialog
        QTest::mouseClick(d.okButton(), Qt::LeftButton);
        QCOMPARE(d.look().maskColour, kAutomaticColour);
    }

    // Shortcut fields take a combination as it is pressed; a combination another action has,
    // or one without Ctrl, Alt or Meta, is refused with a message; only OK hands them back.
    void shortcutFields_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("OK") << "ok";
        QTest::newRow("Escape in a field") << "escape";
        QTest::newRow("close box") << "close";
    }
    // The array is indexed by action: 0 is the toggle, 1 the next mode, 2 and 3 the lines, 4 and 5
    // the columns. Column right starts empty and column left is reported as unavailable. The test
    // goes through one refusal after another, then leaves the toggle on F9 and column right on
    // Ctrl+Alt+Right, which only the OK row hands back.
    void shortcutFields()
    {
        QFETCH(QString, how);
        const auto seq = [](const char* text) { return QKeySequence(QString::fromLatin1(text)); };
        SettingsDialog::Shortcuts before{seq("Ctrl+Alt+H"),      seq("Ctrl+Alt+M"),
                                         seq("Ctrl+Alt+PgDown"), seq("Ctrl+Alt+PgUp"),
                                         QKeySequence(),         seq("Ctrl+Alt+Left")};
        SettingsDialog d;
        d.setShortcuts(before);
        d.setUnavailableShortcuts({Settings::ColumnLeftShortcut});
        showAndWait(d);
        ShortcutField* toggle = d.shortcutField(Settings::ToggleShownShortcut);
        ShortcutField* right = d.shortcutField(Settings::ColumnRightShortcut);
        QCOMPARE(d.shortcutField(Settings::LineDownShortcut)->keys(), seq("Ctrl+Alt+PgDown"));
        QVERIFY(right->keys().isEmpty());
        QCOMPARE(d.shortcutNotice()->text(),
                 QStringLiteral("Indisponible (pris par un autre programme, refus\u00E9 par le "
                                "bureau ou donn\u00E9 \u00E0 deux actions) : \u00AB Colonne "
                                "pr\u00E9c\u00E9dente \u00BB."));

        // Another action's combination: refused, the field keeps what it had.
        right->setFocus();
        // Ctrl+Alt+M belongs to the next-mode action in the starting set, so it is refused and the
        // message names that action.
        QTest::keyClick(right, Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(right->keys().isEmpty());
        QVERIFY2(d.shortcutNotice()->text().contains(
                     QStringLiteral("d\u00E9j\u00E0 le raccourci de \u00AB Mode suivant \u00BB")),
                 qPrintable(d.shortcutNotice()->text()));
        // A key alone would be taken from every program's typing.
        QTest::keyClick(right, Qt::Key_K);
        QVERIFY(right->keys().isEmpty());
        QVERIFY(d.shortcutNotice()->text().contains(QStringLiteral("ne peut servir")));
        // Modifiers alone record nothing; then a free combination is taken.
        QTest::keyClick(right, Qt::Key_Control, Qt::ControlModifier);
        QTest::keyClick(right, Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(right->keys(), seq("Ctrl+Alt+Right"));
        // Backspace clears; the cleared action's combination is free for another.
        toggle->setFocus();
        QTest::keyClick(toggle, Qt::Key_Backspace);
        QVERIFY(toggle->keys().isEmpty());
        // Tried on a cleared field: the check is against what the other fields hold, and the mode
        // field still has the combination.
        QTest::keyClick(toggle, Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(toggle->keys().isEmpty()); // still the mode's
        // A function key is taken without a modifier, unlike the letter K above.
        QTest::keyClick(toggle, Qt::Key_F9);
        QCOMPARE(toggle->keys(), seq("F9"));

        if (how == u"ok") {
            QTest::mouseClick(d.okButton(), Qt::LeftButton);
            QCOMPARE(d.result(), int(QDialog::Accepted));
            SettingsDialog::Shortcuts after = before;
            // Only these two fields were changed; the four others must come back as they went in.
            after[0] = seq("F9");
            after[4] = seq("Ctrl+Alt+Right");
            QCOMPARE(d.shortcuts(), after);
            return;
        }
        if (how == u"escape")
            QTest::keyClick(toggle, Qt::Key_Escape); // a field does not record Escape
        else
            d.close();
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(d.shortcuts(), before);
    }

    // What "Maximiser" covers and the mask's opacity: shown as given (an opacity out of range
    // clamped), handed back after OK only.
    void displayChoices_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Escape") << false;
    }
    void displayChoices()
    {
        QFETCH(bool, ok);
        SettingsDialog d;
        d.setMaximiseAcrossScreens(true);
        // 4 is below the lowest opacity the box offers, so 10 is shown while 4 stays stored.
        // Escape must give back 4, not 10.
        d.setMaskOpacity(4);
        showAndWait(d);
        QVERIFY(d.allScreensButton()->isChecked());
        QVERIFY(!d.windowScreenButton()->isChecked());
        QCOMPARE(d.allScreensButton()->text(), QStringLiteral("tous les \u00E9crans"));
        QCOMPARE(d.windowScreenButton()->text(), QStringLiteral("l'\u00E9cran de la fen\u00EAtre"));
        QCOMPARE(d.opacityBox()->value(), 10);
        QCOMPARE(d.opacityBox()->text(), QStringLiteral("10 %"));
        QTest::mouseClick(d.windowScreenButton(), Qt::LeftButton);
        d.opacityBox()->setValue(55);
        if (ok)
            QTest::mouseClick(d.okButton(), Qt::LeftButton);
        else
            QTest::keyClick(d.opacityBox(), Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        // The setting began as true and the click chose the other button, so OK gives false and
        // Escape leaves true: the negation of ok.
        QCOMPARE(d.maximiseAcrossScreens(), !ok);
        QCOMPARE(d.maskOpacity(), ok ? 55 : 4);
    }

    // Checks the untouched dialog: default values, title, first focus, place on the screen,
    // colours, layout, texts and tab order. The expected lists are exact, so a new label or tab
    // stop has to be entered in them at its place.
    void openingState()
    {
        SettingsDialog d;
        // Before its owner gives it values, the dialog holds the settings' own defaults.
        QCOMPARE(get(d), (Values{QColor(0, 0, 255), QColor(255, 0, 0), 5, QColor(0, 0, 0),
                                 "Calibri", 20, QColor(0, 0, 0), QColor(255, 255, 255)}));
        showAndWait(d);
        QCOMPARE(d.windowTitle(), QStringLiteral("Options - Tavrel Quenor"));
        QCOMPARE(d.focusWidget(), d.colourButton(SettingsDialog::Colour::Mask));
        const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
        // Centring works in whole pixels, so a total deviation of 2, horizontal and vertical
        // added, is let through.
        QVERIFY((d.frameGeometry().center() - screenCentre).manhattanLength() <= 2);
        QCOMPARE(d.findChildren<QPushButton*>().size(), 6); // five colours and OK: no Cancel
        QCOMPARE(d.palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(d.palette().color(QPalette::WindowText), QColor(0, 0, 99));

        // OK stands under every group, at the bottom right, as far from the edges as the
        // groups are; still the default button.
        const QRect ok = d.okButton()->geometry();
        QVERIFY(d.okButton()->isDefault());
        QStringList texts;
        for (const auto& s : d.staticTexts()) {
            QVERIFY(d.rect().contains(s.rect));
            // Only group rectangles are held to this; for an ordinary label the first half is true
            // and the check passes.
            QVERIFY2(!s.group || ok.top() > s.rect.bottom(), qPrintable(s.text));
            texts.append(s.text);
        }
        // The index is the place of this group in the list of texts compared below, so adding a
        // text in front of it shifts it.
        const QRect lastGroup = d.staticTexts().at(17).rect; // " Affichage "
        QCOMPARE(ok.right(), lastGroup.right());
        // height() - 1 is the last pixel row, so the left side is the number of rows below the
        // button; it may exceed the group's left margin by 2.
        QVERIFY(d.height() - 1 - ok.bottom() <= lastGroup.left() + 2);
        QVERIFY(ok.left() > d.width() / 2);
        QCOMPARE(texts, (QStringList{" Visuel ",
                                     "Couleur du cache : ",
                                     "Taille de la bordure : ",
                                     "Couleur de la bordure : ",
                                     " Textes ",
                                     "Police : ",
                                     "Taille : ",
                                     "Couleur : ",
                                     "Fond : ",
                                     "Couleur de l'axe : ",
                                     " Raccourcis ",
                                     "Masquer / afficher : ",
                                     "Mode suivant : ",
                                     "Ligne suivante : ",
                                     "Ligne pr\u00E9c\u00E9dente : ",
                                     "Colonne suivante : ",
                                     "Colonne pr\u00E9c\u00E9dente : ",
                                     " Affichage ",
                                     "Agrandir sur : ",
                                     "Opacit\u00E9 du cache : "}));

        // Tab walks the page top to bottom, one group after the other, and comes round.
        const QList<QWidget*> expected{d.colourButton(SettingsDialog::Colour::Axis),
                                       d.thicknessBox(),
                                       d.colourButton(SettingsDialog::Colour::Border),
                                       d.fontList(),
                                       d.sizeBox(),
                                       d.colourButton(SettingsDialog::Colour::Text),
                                       d.colourButton(SettingsDialog::Colour::TextBackground),
                                       d.shortcutField(Settings::ToggleShownShortcut),
                                       d.shortcutField(Settings::NextModeShortcut),
                                       d.shortcutField(Settings::LineDownShortcut),
                                       d.shortcutField(Settings::LineUpShortcut),
                                       d.shortcutField(Settings::ColumnRightShortcut),
                                       d.shortcutField(Settings::ColumnLeftShortcut),
                                       d.windowScreenButton(), // the choice made; arrows move it

                                       d.opacityBox(),
                                       d.okButton(),
                                       d.colourButton(SettingsDialog::Colour::Mask)};
        // The focus starts on the mask button, so the list begins with the stop after it and ends
        // with the mask button itself, after 17 presses.
        for (QWidget* next : expected) {
            QWidget* from = QApplication::focusWidget();
            QVERIFY(from);
            QTest::keyClick(from, Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            // A composite control may give the focus to an inner widget, such as a line edit.
            // Climbing to the dialog's direct child gives the widget the list names; now is tested
            // first because the focus can be null.
            while (now && now != &d && now->parentWidget() != &d)
                now = now->parentWidget();
            QCOMPARE(now, next);
        }
    }
};

TAVREL_TEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
