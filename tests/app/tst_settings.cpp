// Shared settings: names, defaults, order-independent round trips, hostile values.
#include "app/application.h"
#include "core/profile.h"
#include "testmain.h"

#include <QFile>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <climits>

namespace
{
// One row of the table below: the key's name in the profile, whether its number is a colour, and
// the built-in default. The default is a long long so that it can be passed to readsAs or compared
// as a qlonglong without a conversion from int.
struct Field {
    const char* name;
    bool colour;
    long long def;
};
// The profile names and defaults every stored profile relies on.
const Field kFields[] = {
    {"FondCouleur", true, 0x00FF0000},
    {"AxeCouleur", true, 0},
    {"BordureCouleur", true, 0x000000FF},
    {"BordureEpaisseur", false, 5},
    {"CaracteresTaille", false, 20},
    {"CaracteresCouleur", true, 0},
    {"CaracteresFond", true, 0x00FFFFFF},
    {"CacheX", false, 10},
    {"CacheY", false, 10},
    {"CacheCX", false, 50},
    {"CacheCY", false, 50},
    {"ReperesLargeur", false, 55},
};

// How a stored colour number reads: red in the lowest byte, the high byte ignored, except for
// 0xFF000000, which is automatic.
QColor readsAs(long long stored)
{
    // This value is tested first because the line below would turn it into plain black: its three
    // low bytes are 0, just as in a stored 0.
    if (stored == 0xFF000000LL) return kAutomaticColour;
    // For example 0x00FF0000, the mask's default, gives QColor(0, 0, 255), a blue, while
    // 0x000000FF gives QColor(255, 0, 0). A stored 0x80000000 reads as black, since its high byte
    // is dropped.
    return QColor(int(stored & 0xFF), int((stored >> 8) & 0xFF), int((stored >> 16) & 0xFF));
}

// A colour as the program holds it, any other value as a number.
QVariant member(const Application& a, const QString& name)
{
    // The two lambdas fix the type inside the QVariant, QColor for a colour and qlonglong for a
    // number, to match what the caller builds from the table. A plain int here would leave the
    // comparison to QVariant's type conversions.
    const auto colour = [&](Settings::Key key) { return QVariant(a.settings().colour(key)); };
    const auto number = [&](Settings::Key key) {
        return QVariant(qlonglong(a.settings().integer(key)));
    };
    if (name == u"FondCouleur") return colour(Settings::MaskColour);
    if (name == u"AxeCouleur") return colour(Settings::AxisColour);
    if (name == u"BordureCouleur") return colour(Settings::BorderColour);
    if (name == u"BordureEpaisseur") return number(Settings::BorderThickness);
    if (name == u"CaracteresTaille") return number(Settings::LabelSize);
    if (name == u"CaracteresCouleur") return colour(Settings::LabelColour);
    if (name == u"CaracteresFond") return colour(Settings::LabelBackground);
    // The stored X and Y names do not follow the axes one would expect: CacheX is the top edge and
    // CacheY the left, CacheCX the bottom and CacheCY the right. CacheCX and CacheCY are edge
    // positions, not sizes. With CacheX=100 and CacheY=20 the opening starts at left 20, top 100.
    if (name == u"CacheX") return number(Settings::OpeningTop);
    if (name == u"CacheY") return number(Settings::OpeningLeft);
    if (name == u"CacheCX") return number(Settings::OpeningBottom);
    if (name == u"CacheCY") return number(Settings::OpeningRight);
    if (name == u"ReperesLargeur") return number(Settings::MarkerWidth);
    // qFatal ends the program, so a name added to kFields without a branch here stops the run at
    // once. It does not return, which is why no value follows.
    qFatal("unknown field");
}
} // namespace

// Most tests take one path: write a profile, give an Application the matching profile name, load,
// check the settings, save, then inspect the file or start a second Application on it. The name
// has to be set before loadSettings, since it selects the file. Tests of signals and edges that
// need no file use a bare Settings. Methods ending in _data supply the rows for the test of the
// same name.
class TestSettings : public QObject
{
    Q_OBJECT
    QString profilePath() const
    {
        // The file's base name is the profile name the tests pass to setProfileName. If one
        // changes without the other, the tests write one file and load another.
        return tavrel_test::sandbox->config + QStringLiteral("/Quenor/tst_settings.conf");
    }
    // Replaces the whole profile with the given text. The file is closed when f goes out of scope,
    // so the bytes are on disk before the caller creates its Application. A failed QVERIFY here
    // leaves this helper but not the calling test.
    void writeProfile(const QByteArray& text)
    {
        QDir().mkpath(tavrel_test::sandbox->config + QStringLiteral("/Quenor"));
        QFile f(profilePath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

private slots:
    // Qt Test calls init before each test function and again before each data row, so a row starts
    // without the profile saved by the one before. A missing file just makes remove return false,
    // which is ignored.
    void init() { QFile::remove(profilePath()); }

    // A value the user never changed stays out of the file (an administrator's later default
    // reaches the user); one the user changed is written, and only that one.
    void emptyProfileGivesDefaultsAndSaveWritesOnlyChanges()
    {
        {
            // The inner scope ends this Application before the file is opened again below, so the
            // later checks see what it left on disk.
            Application app;
            app.setProfileName(QStringLiteral("tst_settings"));
            app.loadSettings();
            // Compared through member, each default is checked under its stored name as well as by
            // value: a key wired to the wrong setting fails unless both share a default.
            for (const Field& f : kFields)
                QCOMPARE(member(app, QString::fromLatin1(f.name)),
                         f.colour ? QVariant(readsAs(f.def)) : QVariant(qlonglong(f.def)));
            QCOMPARE(app.settings().text(Settings::LabelFace), QStringLiteral("Calibri"));
            app.saveSettings();
            const QSettings s(profilePath(), QSettings::IniFormat);
            // Loading and saving without a change writes no key at all. On failure the message
            // lists the keys that were found.
            QVERIFY2(s.allKeys().isEmpty(), qPrintable(s.allKeys().join(u' ')));

            app.settings().setInteger(Settings::BorderThickness, 9);
            app.saveSettings();
        }
        QSettings s(profilePath(), QSettings::IniFormat);
        // The whole key list is compared, so a save that also wrote untouched defaults would fail
        // here even with the right thickness.
        QCOMPARE(s.allKeys(), QStringList{QStringLiteral("Parametres/BordureEpaisseur")});
        QCOMPARE(s.value(QStringLiteral("Parametres/BordureEpaisseur")).toInt(), 9);
        // Put back to its default, a value the file holds stays in it.
        Application again;
        again.setProfileName(QStringLiteral("tst_settings"));
        again.loadSettings();
        QCOMPARE(again.settings().integer(Settings::BorderThickness), 9);
        // 5 is the built-in default. Dropping the key now would let a different machine-wide
        // default replace the value the user chose, so the save must write 5 and not remove the
        // line.
        again.settings().setInteger(Settings::BorderThickness, 5);
        again.saveSettings();
        // s has already read the file and holds 9 for this key; sync makes it take in what the
        // other Application saved since.
        s.sync();
        QCOMPARE(s.value(QStringLiteral("Parametres/BordureEpaisseur")).toInt(), 5);
    }

    // An administrator's machine-wide values stand in for the built-in defaults, in the same
    // names and forms: a new user and a user who never changed a value get it, before and
    // after a save, and a later machine-wide change still reaches them; the user's own value
    // wins; a machine-wide value that does not read is no default.
    void machineWideDefaults_data()
    {
        // The test puts the [Parametres] header in front of this text, so the first lines belong
        // to that group. A row that needs shortcuts opens [Raccourcis] itself further down.
        QTest::addColumn<QByteArray>("machine"); // the machine-wide file's [Parametres] lines
        QTest::addColumn<QByteArray>("user");    // the user's file
        QTest::addColumn<qlonglong>("maskColour");
        QTest::addColumn<int>("border");
        QTest::addColumn<QString>("toggle"); // the hide/show shortcut
        // The thickness is in hexadecimal, 0x0C, and must read as 12. The colour 65280 is
        // 0x00FF00, pure green in either byte order.
        QTest::newRow("a new user")
            << QByteArray("FondCouleur=65280\nBordureEpaisseur=0x0C\n[Raccourcis]\n"
                          "MasquerAfficher=Ctrl+Alt+J")
            << QByteArray() << 65280LL << 12 << "Ctrl+Alt+J";
        QTest::newRow("the user's own value wins")
            << QByteArray("FondCouleur=65280\nBordureEpaisseur=12")
            << QByteArray("[Parametres]\nFondCouleur=255\n") << 255LL << 12 << "Ctrl+Alt+H";
        // A word for a colour, an empty number and a letter without a modifier: none of them
        // reads, so the expected values are the built-in 0xFF0000, 5 and Ctrl+Alt+H.
        QTest::newRow("unreadable machine values")
            << QByteArray("FondCouleur=vert\nBordureEpaisseur=\n[Raccourcis]\nMasquerAfficher=H")
            << QByteArray() << 0xFF0000LL << 5 << "Ctrl+Alt+H";
        // The fallback goes one level at a time: "large" does not read, so the machine's 12 is
        // used and not the built-in 5.
        QTest::newRow("an unreadable user value takes the machine's")
            << QByteArray("BordureEpaisseur=12")
            << QByteArray("[Parametres]\nBordureEpaisseur=large\n") << 0xFF0000LL << 12
            << "Ctrl+Alt+H";
    }
    void machineWideDefaults()
    {
        QFETCH(QByteArray, machine);
        QFETCH(QByteArray, user);
        QFETCH(qlonglong, maskColour);
        QFETCH(int, border);
        QFETCH(QString, toggle);
        // The machine-wide file has the same folder and file name as the user's, under the
        // sandbox's system directory instead of its config directory.
        const QString machinePath =
            tavrel_test::sandbox->system + QStringLiteral("/Quenor/tst_settings.conf");
        QDir().mkpath(QFileInfo(machinePath).path());
        const auto writeMachine = [&](const QByteArray& text) {
            QFile f(machinePath);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("[Parametres]\n" + text + "\n");
        };
        writeMachine(machine);
        // init removes just the user's profile, so this test has to delete the machine-wide file
        // itself. The guard also runs when a failed QCOMPARE returns early; otherwise the leftover
        // defaults would change the results of later tests.
        const auto cleanUp = qScopeGuard([&] { QFile::remove(machinePath); });
        // A null array means the user has no file, which differs from a file without content. The
        // rows for new users rely on this.
        if (!user.isNull()) writeProfile(user);
        // One whole run of the program: load, check, save. The Application is destroyed when the
        // lambda returns, so the next call starts afresh from the files.
        const auto loaded = [&](auto check) {
            Application app;
            app.setProfileName(QStringLiteral("tst_settings"));
            app.loadSettings();
            check(app.settings());
            app.saveSettings(); // as « Quitter » does
        };
        // The second pass loads what the first one saved. If a save copied the machine's values
        // into the user's file, the checks on that file further down would find them.
        for (int start = 0; start < 2; ++start)
            loaded([&](const Settings& s) {
                // Stored colours are 0x00BBGGRR.
                QCOMPARE(s.colour(Settings::MaskColour),
                         QColor(int(maskColour & 0xFF), int((maskColour >> 8) & 0xFF),
                                int((maskColour >> 16) & 0xFF)));
                QCOMPARE(s.integer(Settings::BorderThickness), border);
                QCOMPARE(s.shortcut(Settings::ToggleShownShortcut), QKeySequence(toggle));
            });
        // What the user never set stays out of the user's file: the administrator's next
        // value reaches the user.
        const QSettings saved(profilePath(), QSettings::IniFormat);
        // Rows whose user file already holds the colour are left out, because a key the file held
        // is expected to stay. No row puts a shortcut in the user's file, so the check after this
        // one needs no condition.
        if (!user.contains("FondCouleur"))
            QVERIFY(!saved.contains(QStringLiteral("Parametres/FondCouleur")));
        QVERIFY(!saved.contains(QStringLiteral("Raccourcis/MasquerAfficher")));
        // This replaces the machine-wide file as a whole, with 3 where the rows had 12, an empty
        // value or no other keys kept.
        writeMachine("BordureEpaisseur=3");
        loaded([&](const Settings& s) {
            // The row with "large" is skipped as well, since its user file contains the key. For
            // the others the new 3 must arrive, although the program has already saved twice under
            // the former value.
            if (!user.contains("BordureEpaisseur"))
                QCOMPARE(s.integer(Settings::BorderThickness), 3);
        });
    }

    void storedValuesRoundTrip()
    {
        // The three colours are three spellings of the automatic colour: 4278190080 is 0xFF000000
        // in decimal, and -16777216 is the same 32 bits read as a signed number. The thickness is
        // negative and two other numbers sit at the limits of int, so any clamping on load would
        // show.
        writeProfile("[Parametres]\nFondCouleur=4278190080\nAxeCouleur=0xFF000000\n"
                     "CaracteresFond=-16777216\nBordureEpaisseur=-7\nCacheX=100\nCacheY=20\n"
                     "CacheCX=300\nCacheCY=400\nCaracteresPolice=DejaVu Sans\n"
                     "ReperesLargeur=2147483647\nCaracteresTaille=-2147483648\n");
        QByteArray first;
        // The second run reads the file the first one saved, so a value altered by saving fails on
        // that pass with the same checks.
        for (int run = 0; run < 2; ++run) {
            Application app;
            app.setProfileName(QStringLiteral("tst_settings"));
            app.loadSettings();
            QCOMPARE(app.settings().colour(Settings::MaskColour), kAutomaticColour);
            QCOMPARE(app.settings().colour(Settings::AxisColour), kAutomaticColour);
            QCOMPARE(app.settings().colour(Settings::LabelBackground), kAutomaticColour);
            QCOMPARE(app.settings().integer(Settings::BorderThickness), -7);
            QCOMPARE(app.settings().integer(Settings::OpeningTop), 100); // top edge of the opening
            QCOMPARE(app.settings().integer(Settings::OpeningLeft), 20); // left edge
            QCOMPARE(app.settings().integer(Settings::OpeningBottom), 300);
            QCOMPARE(app.settings().integer(Settings::OpeningRight), 400);
            QCOMPARE(app.settings().text(Settings::LabelFace), QStringLiteral("DejaVu Sans"));
            QCOMPARE(app.settings().integer(Settings::MarkerWidth), INT_MAX);
            QCOMPARE(app.settings().integer(Settings::LabelSize), INT_MIN);
            app.saveSettings();
        }
    }

    void hostileValues_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<long long>("expected"); // for BordureEpaisseur
        // As a 32-bit number this needs a wider type than int: -1 is expected back as 0xFFFFFFFF,
        // which is 4294967295.
        QTest::addColumn<long long>("colour");   // for FondCouleur, as a 32-bit number
        QTest::newRow("non-numeric") << QByteArray("abc") << 5LL << 0x00FF0000LL;
        QTest::newRow("empty") << QByteArray("") << 5LL << 0x00FF0000LL;
        QTest::newRow("trailing junk") << QByteArray("12px") << 5LL << 0x00FF0000LL;
        QTest::newRow("negative") << QByteArray("-1") << -1LL << 0xFFFFFFFFLL;
        // As a colour this is 0x80000000. The word is kept, but the colour it gives is black,
        // because the high byte counts only in the exact value 0xFF000000.
        QTest::newRow("int min") << QByteArray("-2147483648") << (long long)INT_MIN << 0x80000000LL;
        QTest::newRow("int max") << QByteArray("2147483647") << (long long)INT_MAX << 0x7FFFFFFFLL;
        // The two readings part here: the number is held at INT_MAX, while a colour that does not
        // fit 32 bits is given up for its default.
        QTest::newRow("beyond 32 bits")
            << QByteArray("99999999999") << (long long)INT_MAX << 0x00FF0000LL;
        // Too long even for a 64-bit integer, so there is no number to limit and both keys take
        // their defaults.
        QTest::newRow("beyond 64 bits")
            << QByteArray("999999999999999999999999") << 5LL << 0x00FF0000LL;
        // QSettings splits an unquoted value at its commas and returns a list, not a string. Such
        // a value must give the default and not its first element, 1.
        QTest::newRow("list") << QByteArray("1, 2") << 5LL << 0x00FF0000LL;
        // The quotes make the INI reader keep the blanks, so the program itself has to accept them
        // around the number. As a colour, 42 is QColor(42, 0, 0).
        QTest::newRow("blanks") << QByteArray("\"  42 \"") << 42LL << 42LL;
    }
    void hostileValues()
    {
        QFETCH(QByteArray, stored);
        QFETCH(long long, expected);
        QFETCH(long long, colour);
        // The same text goes to a number and to a colour, because the two have different rules for
        // what is out of range.
        writeProfile("[Parametres]\nBordureEpaisseur=" + stored + "\nFondCouleur=" + stored + "\n");
        Application app;
        app.setProfileName(QStringLiteral("tst_settings"));
        app.loadSettings();
        QCOMPARE((long long)app.settings().integer(Settings::BorderThickness), expected);
        // The word is read straight from the profile first, as the colour alone cannot show the
        // high byte: 0xFFFFFFFF and 0x00FFFFFF both give white. The last argument is the default
        // to return when the text does not read.
        QCOMPARE((long long)app.profile().readWord(QStringLiteral("Parametres"),
                                                   QStringLiteral("FondCouleur"), 0x00FF0000),
                 colour);
        QCOMPARE(app.settings().colour(Settings::MaskColour), readsAs(colour));
    }

    // A value read and not changed goes back exactly as the user wrote it by hand.
    void unchangedValuesKeepTheirStoredForm_data()
    {
        // A complete line as it stands in the file. Its key must be among those changed near the
        // end of the test, or the check that the line has changed fails.
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("beyond 32 bits") << QByteArray("BordureEpaisseur=4294967295");
        QTest::newRow("unquoted list") << QByteArray("CaracteresPolice=Foo,Bar");
        QTest::newRow("hexadecimal colour") << QByteArray("FondCouleur=0x0000FF00");
        QTest::newRow("negative colour") << QByteArray("AxeCouleur=-16777216");
        QTest::newRow("blanks") << QByteArray("CacheX=\"  42 \"");
        QTest::newRow("sign") << QByteArray("ReperesLargeur=+55");
    }
    void unchangedValuesKeepTheirStoredForm()
    {
        QFETCH(QByteArray, line);
        // The equals sign is part of the prefix, so a key whose name merely begins with the same
        // letters is not taken for this one.
        const QByteArray key = line.left(line.indexOf('=') + 1);
        // Reads the raw bytes, because QSettings would hand back the parsed value: without the
        // quotes around "  42 ", and with Foo,Bar turned into a list. Gives an empty array when
        // the file or the line is missing.
        auto storedLine = [&] {
            QFile f(profilePath());
            if (!f.open(QIODevice::ReadOnly)) return QByteArray();
            for (const QByteArray& l : f.readAll().split('\n'))
                if (l.startsWith(key)) return l;
            return QByteArray();
        };
        writeProfile("[Parametres]\n" + line + "\n");
        {
            Application app;
            app.setProfileName(QStringLiteral("tst_settings"));
            app.loadSettings();
            app.saveSettings();
        }
        // Nothing was set between load and save, so the line has to match byte for byte, including
        // the 0x prefix, the plus sign or the quotes.
        QCOMPARE(storedLine(), line);
        // Changed, it is written in the program's own form.
        Application app;
        app.setProfileName(QStringLiteral("tst_settings"));
        app.loadSettings();
        // One setter for each key used by the rows, so whichever line is under test gets a new
        // value. The values differ from what the rows read as: 43 against 42 for CacheX, 56
        // against 55 for ReperesLargeur. The mask colour QColor(0x56, 0x34, 0x12) corresponds to
        // the number 0x00123456.
        app.settings().setText(Settings::LabelFace, QStringLiteral("Autre"));
        app.settings().setInteger(Settings::BorderThickness, 7);
        app.settings().setColour(Settings::MaskColour, QColor(0x56, 0x34, 0x12));
        app.settings().setColour(Settings::AxisColour, QColor(0x21, 0x43, 0x65));
        app.settings().setInteger(Settings::OpeningTop, 43);
        app.settings().setInteger(Settings::MarkerWidth, 56);
        app.saveSettings();
        QVERIFY2(storedLine() != line, storedLine().constData());
        QCOMPARE(QSettings(profilePath(), QSettings::IniFormat)
                     .value(QStringLiteral("Parametres/BordureEpaisseur"))
                     .toInt(),
                 7);
    }

    // Shortcuts live in their own group: what reads is kept as written, what does not (garbage,
    // empty, huge, a key alone, a chord, a modifier alone) gives that action's default and
    // costs nothing else.
    void shortcutsRead_data()
    {
        // The text includes the equals sign, so that a null array can mean no line at all and "="
        // a line with an empty value. The two cases are saved differently: the first stays absent,
        // the second is replaced by the default.
        QTest::addColumn<QByteArray>("stored"); // the line's value for "LigneSuivante"
        QTest::addColumn<QKeySequence>("reads");
        QTest::addColumn<QByteArray>("writtenBack");
        const QKeySequence byDefault(QStringLiteral("Ctrl+Alt+PgDown"));
        QTest::newRow("missing") << QByteArray() << byDefault << QByteArray();
        QTest::newRow("empty") << QByteArray("=") << byDefault << QByteArray("Ctrl+Alt+PgDown");
        QTest::newRow("garbage") << QByteArray("=\x1b[2J;rm -rf") << byDefault
                                 << QByteArray("Ctrl+Alt+PgDown");
        QTest::newRow("10000 characters")
            << "=" + QByteArray(10000, 'x') << byDefault << QByteArray("Ctrl+Alt+PgDown");
        QTest::newRow("a key alone")
            << QByteArray("=H") << byDefault << QByteArray("Ctrl+Alt+PgDown");
        // Modifiers without a key are no combination, so the default is used and written over the
        // text.
        QTest::newRow("a modifier alone")
            << QByteArray("=Ctrl+Alt") << byDefault << QByteArray("Ctrl+Alt+PgDown");
        // The quotes keep the comma from splitting the value into a list, so the program receives
        // one string that describes two successive combinations, and refuses it.
        QTest::newRow("a chord") << QByteArray("=\"Ctrl+A, Ctrl+B\"") << byDefault
                                 << QByteArray("Ctrl+Alt+PgDown");
        QTest::newRow("other keys")
            << QByteArray("=Ctrl+Alt+Left")
            << QKeySequence(Qt::ControlModifier | Qt::AltModifier | Qt::Key_Left)
            << QByteArray("Ctrl+Alt+Left");
        // Lower case reads as the same combination as Meta+Shift+J. The text is compared apart
        // from the meaning: it must come back in lower case, not in Qt's own spelling.
        QTest::newRow("written by hand")
            << QByteArray("=meta+shift+j")
            << QKeySequence(Qt::MetaModifier | Qt::ShiftModifier | Qt::Key_J)
            << QByteArray("meta+shift+j");
        // A function key is accepted without a modifier, unlike the letter H above.
        QTest::newRow("function key")
            << QByteArray("=F9") << QKeySequence(Qt::Key_F9) << QByteArray("F9");
        // "Aucun" is a readable value that means no shortcut. It leaves the action without keys,
        // where an empty value gives this action its default.
        QTest::newRow("none") << QByteArray("=Aucun") << QKeySequence() << QByteArray("Aucun");
    }
    void shortcutsRead()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QKeySequence, reads);
        QFETCH(QByteArray, writtenBack);
        // The lines around the one under test hold values other than the defaults. If a bad
        // shortcut spoiled the reading of the rest, 7, "Gardee" or Ctrl+Alt+K would fall back to
        // 5, "Calibri" or Ctrl+Alt+M.
        writeProfile("[Parametres]\nBordureEpaisseur=7\nCaracteresPolice=Gardee\n"
                     "[Raccourcis]\nModeSuivant=Ctrl+Alt+K\n" +
                     (stored.isNull() ? QByteArray() : "LigneSuivante" + stored + "\n"));
        {
            Application app;
            app.setProfileName(QStringLiteral("tst_settings"));
            app.loadSettings();
            QCOMPARE(app.settings().shortcut(Settings::LineDownShortcut), reads);
            QCOMPARE(app.settings().shortcut(Settings::NextModeShortcut),
                     QKeySequence(QStringLiteral("Ctrl+Alt+K")));
            // From here on come actions the file does not mention. Two of them have a default
            // combination, while the two column actions have none and read as empty.
            QCOMPARE(app.settings().shortcut(Settings::ToggleShownShortcut),
                     QKeySequence(QStringLiteral("Ctrl+Alt+H")));
            QCOMPARE(app.settings().shortcut(Settings::LineUpShortcut),
                     QKeySequence(QStringLiteral("Ctrl+Alt+PgUp")));
            QVERIFY(app.settings().shortcut(Settings::ColumnRightShortcut).isEmpty());
            QVERIFY(app.settings().shortcut(Settings::ColumnLeftShortcut).isEmpty());
            QCOMPARE(app.settings().integer(Settings::BorderThickness), 7);
            QCOMPARE(app.settings().text(Settings::LabelFace), QStringLiteral("Gardee"));
            app.saveSettings();
        }
        QFile f(profilePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        // A shortcut the file did not hold, at its default, stays out of it.
        if (writtenBack.isNull())
            QVERIFY2(!text.contains("LigneSuivante"), text.left(400));
        else
            QVERIFY2(text.contains("\nLigneSuivante=" + writtenBack + "\n"), text.left(400));
        // The line breaks on both sides make this match a complete line, so extra text before or
        // after the value would fail.
        QVERIFY(text.contains("\nModeSuivant=Ctrl+Alt+K\n"));
        QVERIFY(text.contains("BordureEpaisseur=7"));
        QVERIFY(text.contains("CaracteresPolice=Gardee"));
    }

    // The display values: an opacity read into 10..100 % (its stored form kept), anything
    // unreadable the default; any number but 0 maximises across the screens.
    void displayValues_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<bool>("across");
        QTest::addColumn<int>("opacity");
        QTest::newRow("missing") << QByteArray() << false << 100;
        // This row and the next ones cover the range: 50 is taken as it is, 3 and the lowest int
        // become 10, and 100000 becomes 100.
        QTest::newRow("set") << QByteArray("AgrandirTousEcrans=1\nCacheOpacite=50") << true << 50;
        QTest::newRow("below") << QByteArray("CacheOpacite=3") << false << 10;
        QTest::newRow("negative") << QByteArray("CacheOpacite=-2147483648") << false << 10;
        QTest::newRow("above") << QByteArray("CacheOpacite=100000") << false << 100;
        // "moyen" gives the default 100 and not the lower limit 10: text that does not read is
        // treated differently from a number out of range.
        QTest::newRow("garbage") << QByteArray("AgrandirTousEcrans=oui\nCacheOpacite=moyen")
                                 << false << 100;
        QTest::newRow("any number") << QByteArray("AgrandirTousEcrans=7") << true << 100;
    }
    void displayValues()
    {
        QFETCH(QByteArray, lines);
        QFETCH(bool, across);
        QFETCH(int, opacity);
        writeProfile("[Affichage]\n" + lines + "\n");
        Application app;
        app.setProfileName(QStringLiteral("tst_settings"));
        app.loadSettings();
        QCOMPARE(app.settings().maximiseAcrossScreens(), across);
        QCOMPARE(app.settings().maskOpacity(), opacity);
        // The spies are created after the load, so they count only what the setters below cause.
        QSignalSpy opacityTold(&app.settings(), &Settings::maskOpacityChanged);
        QSignalSpy acrossTold(&app.settings(), &Settings::maximiseAcrossScreensChanged);
        // The opacity passed is the one in use, not the stored one. For CacheOpacite=3 that is 10,
        // which must count as unchanged, so that the 3 is still in the file after the save.
        app.settings().setMaskOpacity(opacity);
        app.settings().setMaximiseAcrossScreens(across);
        // The same values: no change, the stored form stays.
        QCOMPARE(opacityTold.count(), 0);
        QCOMPARE(acrossTold.count(), 0);
        app.saveSettings();
        QFile f(profilePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        // Splitting handles rows with two lines. Lines with unreadable words are left out, as the
        // kept form is promised for values that read.
        for (const QByteArray& line : lines.split('\n'))
            if (!line.isEmpty() && !line.contains("oui") && !line.contains("moyen"))
                QVERIFY2(text.contains(line), text.constData());
        // The new value has to differ from the one in use, or no signal would be due: 60 for the
        // row that has 50, and 50 for the others.
        const int newOpacity = opacity == 50 ? 60 : 50;
        app.settings().setMaskOpacity(newOpacity);
        QCOMPARE(opacityTold.count(), 1);
        QCOMPARE(opacityTold.at(0).at(0).toInt(), newOpacity);
        // The two values have separate signals: a new opacity must not announce the screen option,
        // and the count checked at the end of the test covers the reverse.
        QCOMPARE(acrossTold.count(), 0);
        app.settings().setMaximiseAcrossScreens(!across);
        QCOMPARE(acrossTold.count(), 1);
        QCOMPARE(acrossTold.at(0).at(0).toBool(), !across);
        QCOMPARE(opacityTold.count(), 1);
    }

    // A new combination is told once; the same one again is no change.
    void shortcutChangesAreTold()
    {
        Settings settings;
        QSignalSpy told(&settings, &Settings::shortcutsChanged);
        QSignalSpy look(&settings, &Settings::lookChanged);
        // Ctrl+Alt+H is already this action's default, so setting it on a new Settings is no
        // change and sends nothing.
        settings.setShortcut(Settings::ToggleShownShortcut,
                             QKeySequence(QStringLiteral("Ctrl+Alt+H")));
        QCOMPARE(told.count(), 0);
        settings.setShortcut(Settings::ToggleShownShortcut,
                             QKeySequence(QStringLiteral("Ctrl+Alt+J")));
        QCOMPARE(told.count(), 1);
        // Clearing a shortcut counts as a change like any other, which brings the count to two.
        settings.setShortcut(Settings::ToggleShownShortcut, QKeySequence());
        QCOMPARE(told.count(), 2);
        QVERIFY(settings.shortcut(Settings::ToggleShownShortcut).isEmpty());
        // Shortcuts and look are separate groups, so none of the calls above may make the look
        // redraw.
        QCOMPARE(look.count(), 0);
        // The first index picks the emission, the second its argument. The spy keeps the array as
        // it was sent, so element 0, the hide/show action, still has Ctrl+Alt+J although it has
        // been cleared since.
        QCOMPARE(told.at(0).at(0).value<Settings::Shortcuts>()[0],
                 QKeySequence(QStringLiteral("Ctrl+Alt+J")));

        // All of them at once: one notice, carrying every combination; the same again, none.
        Settings::Shortcuts all = settings.shortcuts();
        // Element 1 is the next-mode action, whose default is this same Ctrl+Alt+M. The difference
        // from the values in use is element 2, line down, which goes from Ctrl+Alt+PgDown to none.
        all[1] = QKeySequence(QStringLiteral("Ctrl+Alt+M"));
        all[2] = QKeySequence();
        settings.setShortcuts(all);
        QCOMPARE(told.count(), 3);
        QCOMPARE(settings.shortcuts(), all);
        QCOMPARE(told.at(2).at(0).value<Settings::Shortcuts>(), all);
        settings.setShortcuts(all);
        QCOMPARE(told.count(), 3);
    }

    // A profile read over the values in use tells each group it changed, with its value, and
    // only those; read again, it tells nothing.
    void loadingTellsTheGroupsItChanges_data()
    {
        // The second column names the properties of Settings expected to signal. Their order does
        // not matter, as the test only asks whether a name is in the list.
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<QByteArrayList>("told");
        // The file does hold a value, but it equals the default already in use, so loading it is
        // no change.
        QTest::newRow("nothing but the defaults")
            << QByteArray("[Parametres]\nBordureEpaisseur=5\n") << QByteArrayList{};
        QTest::newRow("the look") << QByteArray("[Parametres]\nBordureEpaisseur=9\n")
                                  << QByteArrayList{"look"};
        QTest::newRow("opacity and display")
            << QByteArray("[Affichage]\nCacheOpacite=40\nAgrandirTousEcrans=1\n")
            << QByteArrayList{"maskOpacity", "maximiseAcrossScreens"};
        QTest::newRow("a shortcut")
            << QByteArray("[Raccourcis]\nModeSuivant=Ctrl+Alt+K\n") << QByteArrayList{"shortcuts"};
        // The unreadable opacity gives the default 100, which is the value before the load too, so
        // no signal is due.
        QTest::newRow("an unreadable value")
            << QByteArray("[Affichage]\nCacheOpacite=moyen\n") << QByteArrayList{};
    }
    void loadingTellsTheGroupsItChanges()
    {
        QFETCH(QByteArray, profile);
        QFETCH(QByteArrayList, told);
        writeProfile(profile);
        Application app;
        app.setProfileName(QStringLiteral("tst_settings"));
        // The change signals are looked up through the meta-object by property name, so the loop
        // can treat the four groups alike. The names must match the declared properties exactly.
        const QMetaObject& meta = Settings::staticMetaObject;
        const QByteArrayList groups{"look", "maskOpacity", "maximiseAcrossScreens", "shortcuts"};
        // QSignalSpy is a QObject and cannot be copied or moved into a vector, hence the pointers.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (const QByteArray& g : groups)
            spies.push_back(std::make_unique<QSignalSpy>(
                &app.settings(),
                meta.property(meta.indexOfProperty(g.constData())).notifySignal()));
        // The spies have to be in place before this call, since the signals are sent while the
        // profile is read.
        app.loadSettings();
        for (qsizetype i = 0; i < groups.size(); ++i) {
            // A wrong property name gives no signal to listen to, and the spy would count zero.
            // Without this check, the rows that expect silence would pass by mistake.
            QVERIFY2(spies[std::size_t(i)]->isValid(), groups[i].constData());
            QCOMPARE(spies[std::size_t(i)]->count(), told.contains(groups[i]) ? 1 : 0);
            // The signal's argument is compared with the property as it is now, so a signal sent
            // with the old value fails.
            if (spies[std::size_t(i)]->count())
                QCOMPARE(spies[std::size_t(i)]->at(0).at(0),
                         app.settings().property(groups[i].constData()));
        }
        // The file is unchanged, so the counts must stay where they are: still 1 for a group that
        // changed, not 2.
        app.loadSettings();
        for (qsizetype i = 0; i < groups.size(); ++i)
            QCOMPARE(spies[std::size_t(i)]->count(), told.contains(groups[i]) ? 1 : 0);
    }

    // Each group of values that something shows is one property whose change signal carries
    // the new value, told once per change and not for an unchanged one: what shows the group
    // needs nothing else.
    void eachGroupTellsItsNewValue_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        // Two members of the look are changed, while the test expects a single signal, so the
        // group has to be applied as a whole.
        Settings::Look look = Settings::defaultLook();
        look.borderThickness = 9;
        look.labelFace = QStringLiteral("Verdana");
        // A temporary Settings supplies the defaults. Element 3 is the line-up action, whose
        // Ctrl+Alt+PgUp is then replaced, and the other elements stay equal.
        Settings::Shortcuts shortcuts = Settings().shortcuts();
        shortcuts[3] = QKeySequence(QStringLiteral("Ctrl+Alt+F5"));
        QTest::newRow("look") << QByteArray("look") << QVariant::fromValue(look);
        QTest::newRow("opacity") << QByteArray("maskOpacity") << QVariant(40);
        QTest::newRow("display") << QByteArray("maximiseAcrossScreens") << QVariant(true);
        QTest::newRow("shortcuts") << QByteArray("shortcuts") << QVariant::fromValue(shortcuts);
    }
    void eachGroupTellsItsNewValue()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        Settings settings;
        const QMetaObject& meta = Settings::staticMetaObject;
        // An unknown name gives index -1 and an invalid property, which the next check reports
        // before the signal is used.
        const QMetaProperty p = meta.property(meta.indexOfProperty(property.constData()));
        QVERIFY(p.isValid());
        QVERIFY(p.hasNotifySignal());
        QCOMPARE(p.notifySignal().parameterCount(), 1);
        QSignalSpy told(&settings, p.notifySignal());
        QVERIFY(told.isValid());
        const QVariant before = settings.property(property.constData());
        // A row whose value equals the default would rightly cause no signal, and the count below
        // would then fail for the wrong reason. This check reports such a row directly.
        QVERIFY(before != value);
        QVERIFY(settings.setProperty(property.constData(), value));
        QCOMPARE(told.count(), 1);
        QCOMPARE(told.at(0).at(0), value);
        QCOMPARE(settings.property(property.constData()), value);
        // setProperty reports success for an unchanged value too, so the return value says nothing
        // about a change. The count does.
        QVERIFY(settings.setProperty(property.constData(), value));
        QCOMPARE(told.count(), 1);
    }

    // Two actions on one combination in the profile: the earlier keeps it, the later takes
    // its own default when no other action has that, else none, and is named as set aside.
    // What is saved is what the program uses, so that the next start reads no duplicate.
    void duplicateShortcutsRead_data()
    {
        QTest::addColumn<QByteArray>("lines");
        // The six combinations as read, in the table's order ("Aucun" for none).
        QTest::addColumn<QStringList>("reads");
        // The keys of the actions that lost their combination, in the order of the actions. They
        // are held as int so that QCOMPARE can compare plain lists.
        QTest::addColumn<QList<int>>("setAside");
        const QString h = QStringLiteral("Ctrl+Alt+H"), m = QStringLiteral("Ctrl+Alt+M"),
                      down = QStringLiteral("Ctrl+Alt+PgDown"),
                      up = QStringLiteral("Ctrl+Alt+PgUp"), none = QStringLiteral("Aucun");
        QTest::newRow("no duplicate")
            << QByteArray("ModeSuivant=Ctrl+Alt+K")
            << QStringList{h, "Ctrl+Alt+K", down, up, none, none} << QList<int>{};
        QTest::newRow("the later takes its own default")
            << QByteArray("MasquerAfficher=Ctrl+Alt+H\nModeSuivant=Ctrl+Alt+H")
            << QStringList{h, m, down, up, none, none} << QList<int>{Settings::NextModeShortcut};
        // The other side of the clash is not in the file: the hide/show action has Ctrl+Alt+H by
        // default, and that counts as taken. Lower case does not hide the clash, since
        // combinations are compared and not texts.
        QTest::newRow("another action's default, as written by hand")
            << QByteArray("ModeSuivant=ctrl+alt+h") << QStringList{h, m, down, up, none, none}
            << QList<int>{Settings::NextModeShortcut};
        // Line down asks for Ctrl+Alt+H, which hide/show has. Its own default Ctrl+Alt+PgDown has
        // been given to line up by the file, so nothing is left for it and it ends with none.
        QTest::newRow("its own default taken by another: none")
            << QByteArray("LigneSuivante=Ctrl+Alt+H\nLignePrecedente=Ctrl+Alt+PgDown")
            << QStringList{h, m, none, down, none, none} << QList<int>{Settings::LineDownShortcut};
        // Column right asks for the next-mode default Ctrl+Alt+M and has no default to fall back
        // on. Column left shows that a free combination beside it is kept.
        QTest::newRow("no default of its own: none")
            << QByteArray("ColonneSuivante=Ctrl+Alt+M\nColonnePrecedente=Ctrl+Alt+L")
            << QStringList{h, m, down, up, none, "Ctrl+Alt+L"}
            << QList<int>{Settings::ColumnRightShortcut};
        // The first of the three keeps Ctrl+Alt+J. Next mode returns to Ctrl+Alt+M, and column
        // left, without a default, gets none. Both are named, in that order.
        QTest::newRow("three on one combination")
            << QByteArray("MasquerAfficher=Ctrl+Alt+J\nModeSuivant=Ctrl+Alt+J\n"
                          "ColonnePrecedente=Ctrl+Alt+J")
            << QStringList{"Ctrl+Alt+J", m, down, up, none, none}
            << QList<int>{Settings::NextModeShortcut, Settings::ColumnLeftShortcut};
        // Actions without keys do not compete with each other, so nothing is set aside. The empty
        // value for column right also reads as none, because that action has no default.
        QTest::newRow("none twice is no duplicate")
            << QByteArray("MasquerAfficher=Aucun\nModeSuivant=Aucun\nColonneSuivante=")
            << QStringList{none, none, down, up, none, none} << QList<int>{};
    }
    void duplicateShortcutsRead()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QStringList, reads);
        QFETCH(QList<int>, setAside);
        // This order has to match the consecutive keys from Settings::kFirstShortcut and the
        // columns of the rows, because one index i is used for the three.
        const char* const names[] = {"MasquerAfficher", "ModeSuivant",     "LigneSuivante",
                                     "LignePrecedente", "ColonneSuivante", "ColonnePrecedente"};
        writeProfile("[Raccourcis]\n" + lines + "\n");
        {
            Application app;
            app.setProfileName(QStringLiteral("tst_settings"));
            app.loadSettings();
            for (int i = 0; i < 6; ++i) {
                const QKeySequence expected =
                    reads[i] == u"Aucun" ? QKeySequence() : QKeySequence(reads[i]);
                // Casting the first key plus i works only while the six shortcut keys follow each
                // other in the enumeration.
                QCOMPARE(app.settings().shortcut(Settings::Key(Settings::kFirstShortcut + i)),
                         expected);
            }
            QList<int> aside;
            for (Settings::Key key : app.settings().setAsideShortcuts())
                aside.append(key);
            QCOMPARE(aside, setAside);
            app.saveSettings();
        }
        const QSettings saved(profilePath(), QSettings::IniFormat);
        const QStringList defaults{"Ctrl+Alt+H",    "Ctrl+Alt+M", "Ctrl+Alt+PgDown",
                                   "Ctrl+Alt+PgUp", "Aucun",      "Aucun"};
        for (int i = 0; i < 6; ++i) {
            // A default the file never held stays out of it.
            if (!saved.contains(QStringLiteral("Raccourcis/") + QLatin1String(names[i]))) {
                // A key may be absent from the saved file on two conditions: the program uses the
                // default for it, and the profile did not mention it. So an action set aside,
                // which was in the profile, must have its replacement written.
                QCOMPARE(reads[i], defaults[i]);
                QVERIFY(!lines.contains(names[i]));
                continue;
            }
            const QKeySequence stored(
                saved.value(QStringLiteral("Raccourcis/") + QLatin1String(names[i])).toString());
            // For none the text itself is compared, so that an empty value in the file does not
            // pass for "Aucun".
            if (reads[i] == u"Aucun")
                QCOMPARE(
                    saved.value(QStringLiteral("Raccourcis/") + QLatin1String(names[i])).toString(),
                    QStringLiteral("Aucun"));
            else
                QCOMPARE(stored, QKeySequence(reads[i]));
        }
        Application again;
        again.setProfileName(QStringLiteral("tst_settings"));
        again.loadSettings();
        // The second start reads the replacements, not the clash, so it has nothing to set aside.
        // If the clash had been saved, the list would be filled again here.
        QVERIFY(again.settings().setAsideShortcuts().isEmpty());
    }

    // A shortcut set aside leaves the list once it is given a combination of its own.
    void aSetAsideShortcutGivenKeysIsNoLongerNamed()
    {
        // Both lines ask for the default of hide/show, which the file leaves out, so both actions
        // are set aside.
        writeProfile("[Raccourcis]\nModeSuivant=Ctrl+Alt+H\nColonneSuivante=Ctrl+Alt+H\n");
        Application app;
        app.setProfileName(QStringLiteral("tst_settings"));
        app.loadSettings();
        QCOMPARE(app.settings().setAsideShortcuts(),
                 (QList<Settings::Key>{Settings::NextModeShortcut, Settings::ColumnRightShortcut}));
        app.settings().setShortcut(Settings::ColumnRightShortcut,
                                   QKeySequence(QStringLiteral("Ctrl+Alt+Right")));
        // Only the action that was given keys leaves the list. Next mode remains named although it
        // has its default back, as its combination from the file is still not the one in use.
        QCOMPARE(app.settings().setAsideShortcuts(),
                 QList<Settings::Key>{Settings::NextModeShortcut});
    }

    // "No shortcut" has one stored form, whether the field was cleared or the action has no
    // default and was never touched; it reads back as none, and so do the older forms (an
    // empty value, replaced; another case, which reads, kept as written).
    void noShortcutHasOneStoredForm_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<bool>("clearToggle"); // the hide/show field cleared, as Backspace does
        // The line written for ColonneSuivante; none where the file did not hold it.
        QTest::addColumn<QByteArray>("columnRight");
        QTest::newRow("untouched defaults") << QByteArray() << false << QByteArray();
        QTest::newRow("a field cleared") << QByteArray() << true << QByteArray();
        // The empty values must be rewritten as "Aucun", which fixes the meaning in the file
        // whatever default the action may have.
        QTest::newRow("older: empty values")
            << QByteArray("ColonneSuivante=\nColonnePrecedente=") << true << QByteArray("Aucun");
        QTest::newRow("older: any case")
            << QByteArray("MasquerAfficher=aucun\nColonneSuivante=AUCUN") << false
            << QByteArray("AUCUN");
    }
    void noShortcutHasOneStoredForm()
    {
        QFETCH(QByteArray, lines);
        QFETCH(bool, clearToggle);
        QFETCH(QByteArray, columnRight);
        writeProfile("[Raccourcis]\n" + lines + "\n");
        // Hide/show ends up without keys in two ways: cleared during the test, or already none in
        // the profile in lower case. Otherwise it has its default after the restart.
        const bool toggleNone = clearToggle || lines.contains("MasquerAfficher=aucun");
        {
            Application app;
            app.setProfileName(QStringLiteral("tst_settings"));
            app.loadSettings();
            if (clearToggle) app.settings().setShortcut(Settings::ToggleShownShortcut, {});
            app.saveSettings();
        }
        QFile f(profilePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        // A null array means the key must be absent. For the others the surrounding line breaks
        // make the spelling count, "AUCUN" being kept and the empty value becoming "Aucun".
        if (columnRight.isNull())
            QVERIFY2(!text.contains("ColonneSuivante"), text.constData());
        else
            QVERIFY2(text.contains("\nColonneSuivante=" + columnRight + "\n"), text.constData());
        // The one row with this key gives it an empty value, so the expected line is the rewritten
        // form.
        if (lines.contains("ColonnePrecedente"))
            QVERIFY2(text.contains("\nColonnePrecedente=Aucun\n"), text.constData());
        else
            QVERIFY2(!text.contains("ColonnePrecedente"), text.constData());
        if (clearToggle) QVERIFY2(text.contains("\nMasquerAfficher=Aucun\n"), text.constData());
        Application restarted;
        restarted.setProfileName(QStringLiteral("tst_settings"));
        restarted.loadSettings();
        QCOMPARE(restarted.settings().shortcut(Settings::ToggleShownShortcut).isEmpty(),
                 toggleNone);
        QVERIFY(restarted.settings().shortcut(Settings::ColumnRightShortcut).isEmpty());
        QVERIFY(restarted.settings().shortcut(Settings::ColumnLeftShortcut).isEmpty());
        // Several actions without keys at once are no clash, and next mode must come through all
        // the rows with its default untouched.
        QCOMPARE(restarted.settings().shortcut(Settings::NextModeShortcut),
                 QKeySequence(QStringLiteral("Ctrl+Alt+M")));
    }

    // A colour set to what its stored number reads as is no change: the number stays as it
    // was, high byte and all, and the look is not said to have changed. Another colour is
    // stored red in the lowest byte, automatic as 0xFF000000.
    void settingAColour_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QByteArray>("saved");
        QTest::addColumn<bool>("changed");
        // 0x12345678 reads as red 0x78, green 0x56 and blue 0x34; the 0x12 in the high byte has no
        // effect on the colour. Setting that colour must leave the hexadecimal text alone.
        QTest::newRow("same colour: the high byte stays")
            << QByteArray("0x12345678") << QColor(0x78, 0x56, 0x34) << QByteArray("0x12345678")
            << false;
        // The alpha plays no part in the comparison: half transparent or opaque, this is the
        // colour in use, so nothing is written.
        QTest::newRow("same colour with an alpha")
            << QByteArray("0x12345678") << QColor(0x78, 0x56, 0x34, 128) << QByteArray("0x12345678")
            << false;
        QTest::newRow("white read from -1")
            << QByteArray("-1") << QColor(255, 255, 255) << QByteArray("-1") << false;
        QTest::newRow("automatic stays")
            << QByteArray("4278190080") << kAutomaticColour << QByteArray("4278190080") << false;
        // Red 0x12 goes into the lowest byte and blue 0x56 into the third, which makes 0x00563412,
        // or 5649426 in decimal. The former high byte 0x12 is not carried over.
        QTest::newRow("another colour") << QByteArray("0x12345678") << QColor(0x12, 0x34, 0x56)
                                        << QByteArray("5649426") << true;
        QTest::newRow("automatic chosen")
            << QByteArray("255") << kAutomaticColour << QByteArray("4278190080") << true;
        // Black is stored as 0 and automatic as 4278190080. They differ in the high byte alone, so
        // comparing just the three colour bytes would miss this change.
        QTest::newRow("black is no automatic")
            << QByteArray("4278190080") << QColor(0, 0, 0) << QByteArray("0") << true;
    }
    void settingAColour()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QColor, colour);
        QFETCH(QByteArray, saved);
        QFETCH(bool, changed);
        writeProfile("[Parametres]\nFondCouleur=" + stored + "\n");
        Application app;
        app.setProfileName(QStringLiteral("tst_settings"));
        app.loadSettings();
        QSignalSpy lookChanges(&app.settings(), &Settings::lookChanged);
        Settings::Look look = app.settings().look();
        look.maskColour = colour;
        // The colour is first set as part of the whole look, and further down through its single
        // key. Both ways must agree on what counts as a change, so the second call adds no signal.
        app.settings().setLook(look);
        QCOMPARE(lookChanges.count(), changed ? 1 : 0);
        if (changed)
            QCOMPARE(lookChanges.at(0).at(0).value<Settings::Look>(), app.settings().look());
        app.settings().setColour(Settings::MaskColour, colour); // already so: nothing more
        QCOMPARE(lookChanges.count(), changed ? 1 : 0);
        const QColor now = app.settings().colour(Settings::MaskColour);
        QCOMPARE(isAutomatic(now), isAutomatic(colour));
        // rgb leaves the alpha out, so this compares the three colour parts even in the row with
        // alpha 128. The next line then checks that the colour kept is opaque.
        QCOMPARE(now.rgb(), colour.rgb());
        QCOMPARE(now.alpha(), 255);
        app.saveSettings();
        QFile f(profilePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file is split into lines and one must equal the expected text exactly. A plain
        // search would let "FondCouleur=0" match a line such as "FondCouleur=0x12345678".
        QVERIFY2(f.readAll().split('\n').contains("FondCouleur=" + saved),
                 qPrintable(profilePath()));
    }

    void damagedFilesStillLoad_data()
    {
        QTest::addColumn<QByteArray>("content");
        QByteArray random(4096, '\0');
        // A fixed seed gives the same bytes on every run, so a failure can be repeated. The
        // unsigned arithmetic wraps by definition, and the top byte is used because the low bits
        // of such a generator repeat after few steps.
        quint32 x = 12345;
        for (char& c : random) {
            x = x * 1103515245u + 12345u;
            c = char(x >> 24);
        }
        QTest::newRow("random bytes") << random;
        QTest::newRow("truncated") << QByteArray("[Parametres]\nBordureEpa");
        // The key is spelled correctly but stands before any group, so it is not the setting in
        // [Parametres], and the thickness must stay 5 and not become 9.
        QTest::newRow("no section") << QByteArray("BordureEpaisseur=9\n");
    }
    void damagedFilesStillLoad()
    {
        QFETCH(QByteArray, content);
        writeProfile(content);
        Application app;
        app.setProfileName(QStringLiteral("tst_settings"));
        app.loadSettings();
        QCOMPARE(app.settings().integer(Settings::BorderThickness), 5);
        QCOMPARE(app.settings().integer(Settings::OpeningRight), 50);
    }

    // The opening's stored edges (right and bottom exclusive) as a QRect and back, inverted
    // and extreme ones included: given back unchanged, the stored numbers stay as read; only
    // an edge that moved is written.
    void openingEdges_data()
    {
        QTest::addColumn<QList<int>>("stored"); // left, top, right, bottom
        QTest::addColumn<QRect>("opening");
        // Width and height are differences of the exclusive edges: 400 - 20 = 380 and 300 - 100 =
        // 200.
        QTest::newRow("upright") << QList<int>{20, 100, 400, 300} << QRect(20, 100, 380, 200);
        // Edges in the wrong order are kept and not swapped, giving negative sizes: 10 - 50 = -40
        // and 45 - 80 = -35.
        QTest::newRow("inverted") << QList<int>{50, 80, 10, 45} << QRect(50, 80, -40, -35);
        QTest::newRow("empty") << QList<int>{30, 30, 30, 30} << QRect(30, 30, 0, 0);
        // The width would not fit an int here, so the rectangle is built from its corners. QRect's
        // right and bottom are inclusive, hence INT_MAX - 1 for a stored INT_MAX.
        QTest::newRow("whole plane")
            << QList<int>{INT_MIN, INT_MIN, INT_MAX, INT_MAX}
            << QRect(QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX - 1, INT_MAX - 1));
        // No QRect ends before INT_MIN: that exclusive edge reads as INT_MIN + 1.
        QTest::newRow("inverted plane")
            << QList<int>{INT_MAX, INT_MAX, INT_MIN, INT_MIN}
            << QRect(QPoint(INT_MAX, INT_MAX), QPoint(INT_MIN, INT_MIN));
    }
    void openingEdges()
    {
        QFETCH(QList<int>, stored);
        QFETCH(QRect, opening);
        // Same order as the numbers in the rows: left, top, right, bottom. The expected list
        // further down is indexed by it.
        const Settings::Key keys[] = {Settings::OpeningLeft, Settings::OpeningTop,
                                      Settings::OpeningRight, Settings::OpeningBottom};
        Settings s;
        for (int i = 0; i < 4; ++i)
            s.setInteger(keys[i], stored[i]);
        const auto edges = [&] {
            QList<int> e;
            for (Settings::Key k : keys)
                e << s.integer(k);
            return e;
        };
        QCOMPARE(s.opening(), opening);
        // Setting the opening just read must not touch the numbers. In the inverted plane the
        // right edge reads back as INT_MIN + 1 while INT_MIN is stored, so converting blindly
        // would alter it.
        s.setOpening(s.opening());
        QCOMPARE(edges(), stored);
        // The top and the right edges one pixel towards the middle.
        QRect moved = opening;
        // Moving towards zero avoids overflow at the limits of int. In the upright row the top
        // goes from 100 to 99 and the inclusive right edge from 399 to 398.
        moved.setTop(opening.top() + (opening.top() < 0 ? 1 : -1));
        moved.setRight(opening.right() + (opening.right() < 0 ? 1 : -1));
        s.setOpening(moved);
        QList<int> expected = stored;
        // Left and bottom keep their stored numbers. The right edge is turned back into an
        // exclusive one by adding 1, so the upright row expects 399 where 400 was.
        expected[1] = moved.top();
        expected[2] = moved.right() + 1;
        QCOMPARE(edges(), expected);
        QCOMPARE(s.opening(), moved);
    }

    void profileThatIsADirectory()
    {
        // A directory stands where the profile file should be, so it can be neither read nor
        // replaced by a normal save. The settings must then show their defaults.
        QDir().mkpath(profilePath());
        {
            Application app;
            app.setProfileName(QStringLiteral("tst_settings"));
            app.loadSettings();
            QCOMPARE(app.settings().integer(Settings::MarkerWidth), 55);
            app.saveSettings(); // must neither crash nor throw
        }
        QVERIFY(QFileInfo(profilePath()).isDir());
        // init cannot clear this up for the next test, since QFile::remove does not delete
        // directories.
        QDir(profilePath()).removeRecursively();
    }

    void helpPathBesideExecutable()
    {
        Application app;
        QCOMPARE(app.helpPath(),
                 QCoreApplication::applicationDirPath() + QStringLiteral("/html/explication.htm"));
        app.setProgramDir(QString());
        // With an empty program directory the fixed part of the path is returned as it is,
        // starting with its slash.
        QCOMPARE(app.helpPath(), QStringLiteral("/html/explication.htm"));
    }
};

// The class has Q_OBJECT in a .cpp file, so the moc output must be included after the class for
// its slots and meta-object to be compiled in.
TAVREL_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
