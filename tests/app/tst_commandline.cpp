// The command line as a start reads it: which action goes to the running copy, whether it may
// start one, and what is printed, with which status, for help, version and mistakes.
#include "app/commandline.h"
#include "testmain.h"

// Lets the enum travel through QVariant, which the test table's columns and QFETCH rely on.
Q_DECLARE_METATYPE(CommandLine::Outcome)

class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    // In rows whose outcome is not Run, the request and startsACopy columns only fill the table:
    // parse() returns before comparing them.
    void parse_data()
    {
        using R = SingleInstance::Request;
        using O = CommandLine::Outcome;
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLine::Outcome>("outcome");
        QTest::addColumn<SingleInstance::Request>("request");
        QTest::addColumn<bool>("startsACopy");
        QTest::addColumn<QString>("printed"); // a part of the text
        QTest::newRow("nothing") << QStringList{"tavrel"} << O::Run << R::Show << true << "";
        // An empty argument list, without even a program name, must act like a plain start.
        QTest::newRow("no program name") << QStringList{} << O::Run << R::Show << true << "";
        // Only the toggle and display actions may start a copy. The others make sense only for a
        // copy that already runs, so they expect false.
        const struct {
            const char* option;
            R request;
            bool starts;
        } actions[] = {
            {"--basculer", R::Toggle, true},
            {"--afficher", R::Display, true},
            {"--masquer", R::Hide, false},
            {"--mode-suivant", R::NextMode, false},
            {"--ligne-suivante", R::LineDown, false},
            {"--ligne-precedente", R::LineUp, false},
            {"--colonne-suivante", R::ColumnRight, false},
            {"--colonne-precedente", R::ColumnLeft, false},
            {"--reglages", R::Settings, false},
            {"--quitter", R::Quit, false},
        };
        for (const auto& a : actions)
            QTest::newRow(a.option) << QStringList{"/usr/bin/tavrel", a.option} << O::Run
                                    << a.request << a.starts << "";
        // A long option behind a single dash must be read as the whole name, not as a cluster of
        // one-letter options.
        QTest::newRow("single dash")
            << QStringList{"tavrel", "-quitter"} << O::Run << R::Quit << false << "";
        QTest::newRow("--help") << QStringList{"tavrel", "--help"} << O::Print << R::Show << true
                                << "Utilisation : tavrel [option]";
        // Pins the padding between option and description as well as the accented letter, so a
        // change in the help's column width fails here.
        QTest::newRow("-h lists the actions")
            << QStringList{"tavrel", "-h"} << O::Print << R::Show << true
            << "--colonne-precedente    D\u00E9cale l'ouverture du cache d'une colonne vers la "
               "gauche.";
        // The usage line shows the last part of the path the program was called by, not a fixed
        // name.
        QTest::newRow("help named as called")
            << QStringList{"/opt/x/tavrel-2", "--help"} << O::Print << R::Show << true
            << "Utilisation : tavrel-2 [option]";
        // Help wins over an action given with it: the outcome is Print, so the quit request is not
        // carried out.
        QTest::newRow("help before an action") << QStringList{"tavrel", "--quitter", "--help"}
                                               << O::Print << R::Show << true << "Options :";
        QTest::newRow("--version") << QStringList{"tavrel", "--version"} << O::Print << R::Show
                                   << true << "Tavrel 9.8.7\n";
        // The number is the one parse() below hands in, not that of the build.
        QTest::newRow("-v") << QStringList{"tavrel", "-v"} << O::Print << R::Show << true
                            << "Tavrel 9.8.7\n";
        // The message names the option as typed and is followed by a blank line and the usage
        // text.
        QTest::newRow("unknown option")
            << QStringList{"tavrel", "--inconnue"} << O::Misused << R::Show << true
            << "tavrel : option inconnue \u00AB --inconnue \u00BB\n\nUtilisation :";
        QTest::newRow("English name") << QStringList{"tavrel", "--toggle"} << O::Misused << R::Show
                                      << true << "option inconnue \u00AB --toggle \u00BB";
        QTest::newRow("unknown short") << QStringList{"tavrel", "-x"} << O::Misused << R::Show
                                       << true << "option inconnue \u00AB -x \u00BB";
        // The option exists but takes no value, so the general message is expected, not the one
        // for an unknown option.
        QTest::newRow("value given") << QStringList{"tavrel", "--quitter=1"} << O::Misused
                                     << R::Show << true << "ligne de commande incorrecte";
        QTest::newRow("argument") << QStringList{"tavrel", "fichier"} << O::Misused << R::Show
                                  << true << "argument inattendu \u00AB fichier \u00BB";
        QTest::newRow("two actions")
            << QStringList{"tavrel", "--masquer", "--quitter"} << O::Misused << R::Show << true
            << "une seule action \u00E0 la fois";
        // Repeating the same action counts as two, even though both ask for the same thing.
        QTest::newRow("one action twice")
            << QStringList{"tavrel", "--ligne-suivante", "--ligne-suivante"} << O::Misused
            << R::Show << true << "une seule action";
        // U+FFFD is what decoding puts in place of bytes that are not valid text. It has to be
        // reported as an unexpected argument like any other.
        QTest::newRow("not UTF-8 alike") << QStringList{"tavrel", QString(u'\uFFFD')} << O::Misused
                                         << R::Show << true << "argument inattendu";
    }
    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Outcome, outcome);
        QFETCH(SingleInstance::Request, request);
        QFETCH(bool, startsACopy);
        QFETCH(QString, printed);
        const CommandLine line = CommandLine::parse(arguments, QStringLiteral("9.8.7"));
        QCOMPARE(line.outcome, outcome);
        // Compares a part only, so the full wording of help and errors can change around the
        // pinned pieces. The text itself is passed along to be shown on failure.
        QVERIFY2(line.text.contains(printed), qPrintable(line.text));
        if (outcome != CommandLine::Outcome::Run) return;
        // An ordinary run has nothing to print, which the partial comparison above could not
        // establish.
        QVERIFY(line.text.isEmpty());
        QCOMPARE(line.request, request);
        QCOMPARE(line.startsACopy, startsACopy);
    }

    // What a start with no copy to hand its action to says names the option as typed.
    void noRunningCopyNamesTheOption()
    {
        // Goes the opposite way from parse(): from the request back to the option's spelling, here
        // LineUp to --ligne-precedente.
        const QString text =
            CommandLine::noRunningCopy(QStringLiteral("tavrel"), SingleInstance::Request::LineUp);
        QVERIFY2(text.contains(QStringLiteral("\u00AB --ligne-precedente \u00BB")),
                 qPrintable(text));
        QVERIFY(text.endsWith(u'\n'));
    }
};

TAVREL_TEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
