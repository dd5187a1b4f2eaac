// The program's language: English for an English locale, French (the texts as written) for
// every other, in every text the user sees, in Qt's own dialogs, on the command line and in the
// help page the program opens.
#include "app/application.h"
#include "app/commandline.h"
#include "app/trayicon.h"
#include "core/language.h"
#include "info/aboutbox.h"
#include "options/settingsdialog.h"
#include "overlay/overlaywindow.h"
#include "testmain.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>

namespace
{
// What a widget and its children show or say to a screen reader.
void collect(const QWidget& top, QStringList& texts)
{
    texts << top.windowTitle();
    // findChildren() returns descendants only, so the top widget is put in by hand.
    QList<const QWidget*> widgets{&top};
    for (const QWidget* w : top.findChildren<QWidget*>())
        widgets << w;
    for (const QWidget* w : std::as_const(widgets)) {
        // Taken from every widget, set or not. The empty strings this brings in are dropped at the
        // end of shownTexts().
        texts << w->accessibleName() << w->accessibleDescription();
        if (const auto* b = qobject_cast<const QAbstractButton*>(w)) texts << b->text();
        if (const auto* l = qobject_cast<const QLabel*>(w)) texts << l->text();
    }
}

// Every text of the strip and its lists, the settings dialog, the about box and the tray
// icon's menu, in the language installed now.
QStringList shownTexts()
{
    // Everything is built anew on each call, so the language has to be set before calling. The
    // order of collection is fixed, which lets two results be compared as whole lists.
    Settings settings;
    OverlayWindow window(settings);
    QStringList texts;
    collect(window, texts);
    for (const PictureList* list : {&window.modeList(), &window.axesList()})
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
    {
        SettingsDialog dialog;
        collect(dialog, texts);
        // These texts come from the dialog's own list, beside what collect() gathers from its
        // widgets.
        for (const SettingsDialog::StaticText& s : dialog.staticTexts())
            texts << s.text;
    }
    {
        AboutBox box;
        collect(box, texts);
    }
    // The callback does nothing because no menu entry is triggered here; only the entries' texts
    // are read.
    TrayIcon tray(window, [] {});
    for (const QAction* a : tray.menu().actions())
        texts << a->text();
    // Empty strings turn up in both languages and would fail the check that nothing French is
    // left.
    texts.removeAll(QString());
    return texts;
}

// Texts that read the same in both languages: names, addresses, signs.
bool sameInBothLanguages(const QString& text)
{
    // These must match as a whole, whereas the names tested below may stand anywhere in a text.
    // Adding an entry here exempts that text from the check for leftover French.
    static const QStringList same{
        QStringLiteral("OK"),   QStringLiteral("+"),    QStringLiteral("-"),
        QStringLiteral("Mode"), QStringLiteral("Axes"), QStringLiteral("Options - Tavrel Quenor")};
    return same.contains(text) || text.contains(QStringLiteral("Quenor")) ||
           text.contains(QStringLiteral("Dumontet")) || text.startsWith(QStringLiteral("http"));
}

// Gives the two letters after the lang attribute's opening quote, or an empty string when the file
// cannot be opened or the tag is not within the first 200 bytes.
QString htmlLanguage(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    const QByteArray head = f.read(200);
    const qsizetype at = head.indexOf("<html lang=\"");
    // The marker searched for is 12 characters long, so at + 12 is the first letter of the
    // language code.
    return at < 0 ? QString() : QString::fromLatin1(head.mid(at + 12, 2));
}
} // namespace

class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after every test function and every data row, so each one starts out in
    // French whatever the one before it chose.
    void cleanup() { setProgramLanguage(Language::French); }

    void chooseLanguage_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<bool>("english");
        // The language decides and the country does not: en_CA is English while fr_CA is not.
        // Locales that are neither, including C, fall to French.
        QTest::newRow("en_US") << QLocale(QStringLiteral("en_US")) << true;
        QTest::newRow("en_GB") << QLocale(QStringLiteral("en_GB")) << true;
        QTest::newRow("en_CA") << QLocale(QStringLiteral("en_CA")) << true;
        QTest::newRow("en_IN") << QLocale(QStringLiteral("en_IN")) << true;
        QTest::newRow("fr_FR") << QLocale(QStringLiteral("fr_FR")) << false;
        QTest::newRow("fr_CA") << QLocale(QStringLiteral("fr_CA")) << false;
        QTest::newRow("de_DE") << QLocale(QStringLiteral("de_DE")) << false;
        QTest::newRow("es_ES") << QLocale(QStringLiteral("es_ES")) << false;
        QTest::newRow("nl_BE") << QLocale(QStringLiteral("nl_BE")) << false;
        QTest::newRow("C") << QLocale::c() << false;
    }
    void chooseLanguage()
    {
        QFETCH(QLocale, locale);
        QFETCH(bool, english);
        // The leading :: is needed because this slot has the same name as the free function and
        // hides it inside the class.
        QCOMPARE(::chooseLanguage(locale) == Language::English, english);
    }

    // Declared before any French text is shown: Qt's French translation, once installed, stays.
    void qtDialogsFollowTheLanguage()
    {
        const auto colourDialogTexts = [] {
            QColorDialog dialog;
            // A native dialog would not offer its buttons as Qt child widgets, and the search
            // below would miss them.
            dialog.setOption(QColorDialog::DontUseNativeDialog);
            QStringList texts;
            for (const QPushButton* b : dialog.findChildren<QPushButton*>())
                texts << b->text();
            return texts;
        };
        setProgramLanguage(Language::English);
        {
            // Built and destroyed at once for its side effect alone; the colour dialog's texts are
            // read afterwards.
            SettingsDialog settings; // where Qt's texts show
        }
        QStringList texts = colourDialogTexts();
        QVERIFY2(texts.contains(QStringLiteral("Cancel")), qPrintable(texts.join(u'|')));
        // Checks the French word's absence too, to show that no French translation of Qt has been
        // loaded so far.
        QVERIFY2(!texts.contains(QStringLiteral("Annuler")), qPrintable(texts.join(u'|')));

        setProgramLanguage(Language::French);
        {
            // The same step again under French, after which the colour dialog has to show the
            // French button.
            SettingsDialog settings;
        }
        texts = colourDialogTexts();
        QVERIFY2(texts.contains(QStringLiteral("Annuler")), qPrintable(texts.join(u'|')));
    }

    void windowsSpeakTheLanguage_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("expected");
        // A selection from the strip, its lists, the dialogs and the tray menu, not the full set.
        // Each must appear exactly as given, with its leading and trailing spaces: " Appearance "
        // does not match "Appearance".
        const QStringList english{
            QStringLiteral("Quit"),
            QStringLiteral("Help"),
            QStringLiteral("Maximise"),
            QStringLiteral("Minimise"),
            QStringLiteral("Restore"),
            QStringLiteral("Settings"),
            QStringLiteral("Mask Mode"),
            QStringLiteral("Axes Mode"),
            QStringLiteral("Space Axes"),
            QStringLiteral("Compass Axes"),
            QStringLiteral("Time Axes (Horizontal)"),
            QStringLiteral("Time Axes (Vertical)"),
            QStringLiteral(" Appearance "),
            QStringLiteral("Mask colour: "),
            QStringLiteral("Background"),
            QStringLiteral("Next mode: "),
            QStringLiteral("the window's screen"),
            QStringLiteral("About Tavrel Quenor"),
            QStringLiteral("Open the help"),
            QStringLiteral("Version: unknown"),
            QStringLiteral("Show / hide"),
        };
        // The same entries as the English list in the same order, so a text added to one needs its
        // partner in the other.
        const QStringList french{
            QStringLiteral("Quitter"),
            QStringLiteral("Aide"),
            QStringLiteral("Maximiser"),
            QStringLiteral("Minimiser"),
            QStringLiteral("Restaurer"),
            QStringLiteral("Réglages"),
            QStringLiteral("Mode Cache"),
            QStringLiteral("Mode Repère"),
            QStringLiteral("Axes Espace"),
            QStringLiteral("Axes Orientation"),
            QStringLiteral("Axes Temps (Horizontal)"),
            QStringLiteral("Axes Temps (Vertical)"),
            QStringLiteral(" Visuel "),
            QStringLiteral("Couleur du cache : "),
            QStringLiteral("Fond"),
            QStringLiteral("Mode suivant : "),
            QStringLiteral("l'écran de la fenêtre"),
            QStringLiteral("A Propos du Tavrel Quenor"),
            QStringLiteral("Ouvrir l'aide"),
            QStringLiteral("Version : inconnue"),
            QStringLiteral("Afficher / masquer"),
        };
        QTest::newRow("en_US") << QLocale(QStringLiteral("en_US")) << english;
        QTest::newRow("en_GB") << QLocale(QStringLiteral("en_GB")) << english;
        QTest::newRow("fr_FR") << QLocale(QStringLiteral("fr_FR")) << french;
        // Neither German nor the C locale has texts of its own, so both expect the French list.
        QTest::newRow("de_DE") << QLocale(QStringLiteral("de_DE")) << french;
        QTest::newRow("C") << QLocale::c() << french;
    }
    void windowsSpeakTheLanguage()
    {
        QFETCH(QLocale, locale);
        QFETCH(QStringList, expected);
        // This relies on cleanup() having put French back after the row before; otherwise an
        // English row would leave its texts here as the reference.
        const QStringList asWritten = shownTexts(); // no translation installed yet
        setProgramLanguage(::chooseLanguage(locale));
        const QStringList shown = shownTexts();
        for (const QString& text : expected)
            QVERIFY2(shown.contains(text), qPrintable(text));
        // The French case compares whole lists, so order and number count as well. The English
        // case looks for leftovers: "OK" may occur in both lists because sameInBothLanguages()
        // lets it pass, but "Quitter" among the English texts fails.
        if (programLanguage() == Language::French) {
            // Exactly as written, every one.
            QCOMPARE(shown, asWritten);
        } else {
            // Nothing left in French: a text shown in both languages is a name or a sign.
            for (const QString& text : shown)
                QVERIFY2(!asWritten.contains(text) || sameInBothLanguages(text), qPrintable(text));
        }
    }

    void helpPageOfTheLanguage_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("htmlLanguage");
        QTest::newRow("en_US") << QLocale(QStringLiteral("en_US")) << "explication_en.htm"
                               << "en";
        QTest::newRow("fr_FR") << QLocale(QStringLiteral("fr_FR")) << "explication.htm"
                               << "fr";
        QTest::newRow("de_DE") << QLocale(QStringLiteral("de_DE")) << "explication.htm"
                               << "fr";
    }
    void helpPageOfTheLanguage()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, page);
        QFETCH(QString, htmlLanguage);
        setProgramLanguage(::chooseLanguage(locale));
        // Built after the language is set, so the path it gives is the one for that language.
        Application app;
        // The path is expected beside the executable, while the check below opens the page in the
        // source tree, whose folder comes from the TAVREL_SOURCE_DIR variable.
        QCOMPARE(app.helpPath(),
                 QCoreApplication::applicationDirPath() + QStringLiteral("/html/") + page);
        // The page itself is there, in that language.
        const QString source =
            qEnvironmentVariable("TAVREL_SOURCE_DIR") + QStringLiteral("/res/html/") + page;
        // Again :: reaches the free function, this time past the local variable of the same name
        // made by QFETCH.
        QCOMPARE(::htmlLanguage(source), htmlLanguage);
    }

    // The program as started from a terminal: the language comes from the environment, the
    // command line speaks it before any window exists.
    void commandLineSpeaksTheLanguage_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<bool>("english");
        QTest::newRow("LANG=en_US") << QStringList{"LANG=en_US.UTF-8"} << true;
        QTest::newRow("LANG=en_GB") << QStringList{"LANG=en_GB.UTF-8"} << true;
        // LC_ALL outranks LANG, so English is expected although LANG says French. The
        // LC_ALL=C.UTF-8 row below tests the same precedence the other way round.
        QTest::newRow("LC_ALL=en_US")
            << QStringList{"LANG=fr_FR.UTF-8", "LC_ALL=en_US.UTF-8"} << true;
        // LANGUAGE alone is enough to choose English over a French LANG.
        QTest::newRow("LANGUAGE=en") << QStringList{"LANG=fr_FR.UTF-8", "LANGUAGE=en"} << true;
        QTest::newRow("LANG=fr_FR") << QStringList{"LANG=fr_FR.UTF-8"} << false;
        QTest::newRow("LANG=de_DE") << QStringList{"LANG=de_DE.UTF-8"} << false;
        QTest::newRow("LANG=C.UTF-8") << QStringList{"LANG=C.UTF-8"} << false;
        QTest::newRow("LC_ALL=C.UTF-8")
            << QStringList{"LANG=en_US.UTF-8", "LC_ALL=C.UTF-8"} << false;
        QTest::newRow("nothing set") << QStringList{} << false;
    }
    void commandLineSpeaksTheLanguage()
    {
        QFETCH(QStringList, environment);
        QFETCH(bool, english);
        const QString exe = qEnvironmentVariable("TAVREL_EXE");
        if (exe.isEmpty()) QSKIP("TAVREL_EXE is not set: run through ctest");
        // Starts from the real environment so that the program still finds whatever else it needs.
        // The language variables are then removed, or the settings of the machine running the test
        // would decide the result.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_NUMERIC"})
            env.remove(QString::fromLatin1(name));
        // Splits at the first equals sign: "LC_ALL=en_US.UTF-8" gives the name LC_ALL and the
        // value en_US.UTF-8.
        for (const QString& assignment : std::as_const(environment))
            env.insert(assignment.section(u'=', 0, 0), assignment.section(u'=', 1));
        // Runs the program once with one argument and hands back both output streams. QVERIFY
        // returns from the lambda only, so after a failed wait the test function goes on with the
        // buffers as they were.
        const auto run = [&](const QString& argument, QByteArray* out, QByteArray* err) {
            QProcess p;
            p.setProcessEnvironment(env);
            p.start(exe, {argument});
            // Waits at most 30 seconds for the program to end.
            QVERIFY(p.waitForFinished(30000));
            *out = p.readAllStandardOutput();
            *err = p.readAllStandardError();
        };
        QByteArray out, err;
        run(QStringLiteral("--help"), &out, &err);
        // For English, the first line and the start of one option's line are enough. For French,
        // the whole output must equal what CommandLine::help() gives in this process, which is
        // itself in French because cleanup() restores it.
        if (english) {
            QVERIFY2(out.startsWith("Usage: tavrel [option]\n"), out.constData());
            QVERIFY2(out.contains("  --basculer              Shows the window if it is hidden"),
                     out.constData());
        } else {
            // The French help, exactly as the program writes it.
            QCOMPARE(QString::fromUtf8(out), CommandLine::help(QStringLiteral("tavrel")));
        }
        // Errors are looked for on the error stream, not in the standard output. The French
        // wording has a space before the colon and inside its quotation marks, the English one has
        // neither.
        run(QStringLiteral("--nope"), &out, &err);
        QVERIFY2(err.contains(english ? "tavrel: unknown option \"--nope\""
                                      : "tavrel : option inconnue « --nope »"),
                 err.constData());
    }
};

TAVREL_TEST_MAIN(TestLanguage)
#include "tst_language.moc"
