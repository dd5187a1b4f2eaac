// The whole program started on damaged and extreme profiles: it shows its window, every
// panel paints, the settings dialog opens, it ends both ways, and what it saves reads back
// as sane values: readable values kept as they were, unreadable ones back to their defaults.
#include "app/application.h"
#include "core/geometry.h"
#include "modes/axespanel.h"
#include "modes/maskpanel.h"
#include "modes/timelinepanel.h"
#include "overlay/keyshape.h"
#include "overlay/overlaywindow.h"
#include "quietplatform.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <climits>
#include <unistd.h>

namespace
{
enum Kind { PlainFile, FileIsDirectory, FolderNotWritable };

const QStringList kIntKeys = {"BordureEpaisseur", "CaracteresTaille", "CacheX",        "CacheY",
                              "CacheCX",          "CacheCY",          "ReperesLargeur"};
const QStringList kWordKeys = {"FondCouleur", "AxeCouleur", "BordureCouleur", "CaracteresCouleur",
                               "CaracteresFond"};
const QStringList kWindowKeys = {"show",    "flags", "minposx", "minposy", "maxposx",
                                 "maxposy", "left",  "top",     "right",   "bottom"};

QVariantMap defaults()
{
    return {{"FondCouleur", 0x00FF0000LL},
            {"AxeCouleur", 0LL},
            {"BordureCouleur", 0x000000FFLL},
            {"BordureEpaisseur", 5LL},
            {"CaracteresPolice", "Calibri"},
            {"CaracteresTaille", 20LL},
            {"CaracteresCouleur", 0LL},
            {"CaracteresFond", 0x00FFFFFFLL},
            {"CacheX", 10LL},
            {"CacheY", 10LL},
            {"CacheCX", 50LL},
            {"CacheCY", 50LL},
            {"ReperesLargeur", 55LL}};
}

// How a stored colour number reads: red in the lowest byte, the high byte ignored, except for
// 0xFF000000, which is automatic.
QColor readsAs(qlonglong stored)
{
    if (stored == 0xFF000000LL) return kAutomaticColour;
    return QColor(int(stored & 0xFF), int((stored >> 8) & 0xFF), int((stored >> 16) & 0xFF));
}

// Stored values as the program reads them: the colours' numbers as colours.
QVariantMap asRead(QVariantMap stored)
{
    for (const QString& k : kWordKeys)
        if (stored.value(k).typeId() == QMetaType::LongLong)
            stored[k] = readsAs(stored.value(k).toLongLong());
    return stored;
}

QVariantMap settingsOf(const Application& a)
{
    return {{"FondCouleur", a.settings().colour(Settings::MaskColour)},
            {"AxeCouleur", a.settings().colour(Settings::AxisColour)},
            {"BordureCouleur", a.settings().colour(Settings::BorderColour)},
            {"BordureEpaisseur", qlonglong(a.settings().integer(Settings::BorderThickness))},
            {"CaracteresPolice", a.settings().text(Settings::LabelFace)},
            {"CaracteresTaille", qlonglong(a.settings().integer(Settings::LabelSize))},
            {"CaracteresCouleur", a.settings().colour(Settings::LabelColour)},
            {"CaracteresFond", a.settings().colour(Settings::LabelBackground)},
            {"CacheX", qlonglong(a.settings().integer(Settings::OpeningTop))},
            {"CacheY", qlonglong(a.settings().integer(Settings::OpeningLeft))},
            {"CacheCX", qlonglong(a.settings().integer(Settings::OpeningBottom))},
            {"CacheCY", qlonglong(a.settings().integer(Settings::OpeningRight))},
            {"ReperesLargeur", qlonglong(a.settings().integer(Settings::MarkerWidth))}};
}

// The settings as the file holds them. A value the program wrote is a plain integer of its
// type's range; one it read and left unchanged keeps the form it had, and must read as the
// same value; one the file does not hold reads as its default, as the next start reads it.
QVariantMap savedIn(const QString& file, const QByteArray& content = {})
{
    QSettings s(file, QSettings::IniFormat);
    QTemporaryDir dir;
    {
        QFile f(dir.path() + "/original.conf");
        if (f.open(QIODevice::WriteOnly)) f.write(content);
    }
    QSettings before(dir.path() + "/original.conf", QSettings::IniFormat);
    QVariantMap m;
    for (const QString& k : kIntKeys + kWordKeys) {
        const QVariant stored = s.value("Parametres/" + k);
        if (!stored.isValid()) {
            m[k] = defaults()[k];
            continue;
        }
        bool ok = false;
        const qlonglong v = stored.toString().toLongLong(&ok);
        const bool inRange = kIntKeys.contains(k) ? (v >= INT_MIN && v <= INT_MAX)
                                                  : (v >= 0 && v <= qlonglong(UINT_MAX));
        if (ok && inRange) {
            m[k] = v;
        } else if (stored.isValid() && stored == before.value("Parametres/" + k)) {
            const auto asRead = kIntKeys.contains(k)
                                    ? std::optional<qlonglong>(profileValueToInt(stored))
                                    : std::optional<qlonglong>(profileValueToWord(stored));
            m[k] = asRead ? QVariant(*asRead) : QVariant(QStringLiteral("<unreadable>"));
        } else {
            m[k] = QStringLiteral("<unreadable>");
        }
    }
    m["CaracteresPolice"] = profileValueToText(s.value("Parametres/CaracteresPolice"))
                                .value_or(defaults()["CaracteresPolice"].toString());
    return m;
}

QMap<QString, QString> windowSectionIn(const QString& file)
{
    QSettings s(file, QSettings::IniFormat);
    QMap<QString, QString> m;
    for (const QString& k : kWindowKeys)
        m[k] = s.value("Window/" + k).toString();
    return m;
}

// A profile giving every value the same text.
QByteArray every(const QByteArray& v)
{
    QByteArray f = "[Parametres]\n";
    for (const QString& k : kIntKeys + kWordKeys + QStringList{"CaracteresPolice"})
        f += k.toLatin1() + '=' + v + '\n';
    f += "[Window]\n";
    for (const QString& k : kWindowKeys)
        f += k.toLatin1() + '=' + v + '\n';
    return f;
}

QVariantMap allNumbers(qlonglong ints, std::optional<qlonglong> words, const QString& font)
{
    QVariantMap m;
    for (const QString& k : kIntKeys)
        m[k] = ints;
    if (words)
        for (const QString& k : kWordKeys)
            m[k] = *words;
    m["CaracteresPolice"] = font;
    return m;
}

// A profile written the way the program writes one, so that awkward texts are escaped.
QByteArray profileOf(const QVariantMap& parametres, const QVariantMap& window = {})
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/p.conf";
    {
        QSettings s(path, QSettings::IniFormat);
        for (auto it = parametres.begin(); it != parametres.end(); ++it)
            s.setValue("Parametres/" + it.key(), it.value());
        for (auto it = window.begin(); it != window.end(); ++it)
            s.setValue("Window/" + it.key(), it.value());
    }
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QRect virtualScreen()
{
    return QGuiApplication::primaryScreen()->virtualGeometry();
}
} // namespace

class TestHostileProfile : public QObject
{
    Q_OBJECT

    // Shows the main window on the loaded settings, paints every panel, opens and cancels
    // the settings dialog, then ends the window by "Quitter" or by the platform's close
    // command (what Alt+F4 sends).
    void session(Application& app, bool byQuitter)
    {
        OverlayWindow dlg(app.settings());
        app.attachMainWindow(dlg);
        app.setMainWindow(&dlg);
        // The half-second wait before the first selection is had once per row.
        if (!byQuitter) dlg.firstSelectionTimer().setInterval(0);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(dlg.geometry().intersects(virtualScreen()));
        QVERIFY(dlg.width() <= std::max(virtualScreen().width(), dlg.minimumWidth()));
        QVERIFY(dlg.height() <= std::max(virtualScreen().height(), dlg.minimumHeight()));
        // The first selection comes by itself.
        QTRY_VERIFY(dlg.currentPanel() != nullptr);

        const struct {
            int mode, axes;
            ModePanel* panel;
        } selections[] = {{0, 0, dlg.maskPanel()},     {1, 0, dlg.axesPanel()},
                          {1, 1, dlg.axesPanel()},     {1, 2, dlg.timelinePanel()},
                          {1, 3, dlg.timelinePanel()}, {0, 0, dlg.maskPanel()}};
        for (const auto& s : selections) {
            dlg.modeList().setCurrentIndex(s.mode);
            dlg.axesList().setCurrentIndex(s.axes);
            dlg.modeChosen();
            QCoreApplication::processEvents();
            QCOMPARE(dlg.currentPanel(), s.panel);
            QVERIFY(s.panel->isVisible());
            const QImage shot = dlg.grab().toImage();
            QCOMPARE(shot.size(), dlg.size());
            const QImage& img = s.panel->backingImage();
            QCOMPARE(img.size(), s.panel->size());
            QCOMPARE(s.panel->keyRegion(), scanKeyRegion(img, img.rect()));
            QCOMPARE(dlg.mask(), windowShape(dlg.rect(), s.panel, s.panel->pos()));
            // Absurd text sizes give a font of sane size, never a giant one.
            const int px = s.panel->labelFont().pixelSize();
            QVERIFY2(px >= kLabelFontMinPx && px <= kLabelFontMaxPx,
                     qPrintable(QString::number(px)));
        }

        // The cover is painted in the mask colour (its high byte ignored) wherever the
        // opening and its handle leave it.
        const MaskPanel& cache = *dlg.maskPanel();
        const QRect o = mask::normalised(cache.opening());
        const QPoint corner(cache.width() - 1, cache.height() - 1);
        if (geometry::rightEdge(o) + 18 < corner.x() || geometry::bottomEdge(o) + 18 < corner.y() ||
            o.left() > corner.x() || o.top() > corner.y())
            QCOMPARE(cache.backingImage().pixel(corner),
                     paintedPixel(app.settings().colour(Settings::MaskColour)));

        // The settings dialog shows the values and paints; cancelled, it changes nothing.
        const QVariantMap before = settingsOf(app);
        bool opened = false;
        QTimer::singleShot(0, [&] {
            if (QWidget* w = QApplication::activeModalWidget(); w && w != &dlg) {
                opened = true;
                w->grab();
                w->close();
            }
        });
        dlg.editSettings();
        QVERIFY(opened);
        QCOMPARE(settingsOf(app), before);

        const int markerWidth = dlg.axesPanel()->markerWidth();
        const QRect opening = dlg.maskPanel()->opening();
        if (byQuitter) {
            QTest::mouseClick(&dlg.quitButton(), Qt::LeftButton);
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            // The panels' state came back into the settings.
            QCOMPARE(app.settings().integer(Settings::MarkerWidth), markerWidth);
            QCOMPARE(app.settings().opening(), opening);
        } else {
            dlg.close();
            QCOMPARE(dlg.result(), int(QDialog::Rejected));
        }
        QVERIFY(!dlg.isVisible());
        app.setMainWindow(nullptr);
    }

private slots:
    void initTestCase() { tavrel_test::quietPlatform(); }

    void hostileProfile_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QVariantMap>("expected"); // loaded values that differ from the defaults

        const QString longName = QString("Verdana").repeated(100000 / 7 + 1).left(100000);
        const QString controlName =
            QString::fromUtf8("Ver\x01\tda\nna\r\x1b\x7f\xc2\x85") + QChar(0);
        QByteArray noise(4096, '\0');
        QRandomGenerator bytes(20090101);
        for (char& c : noise)
            c = char(bytes.bounded(256));

        QTest::newRow("non-numeric")
            << int(PlainFile) << every("abc") << QVariantMap{{"CaracteresPolice", "abc"}};
        QTest::newRow("empty") << int(PlainFile) << every("")
                               << QVariantMap{{"CaracteresPolice", ""}};
        QTest::newRow("negative") << int(PlainFile) << every("-7")
                                  << allNumbers(-7, 0xFFFFFFF9LL, "-7");
        QTest::newRow("int-min") << int(PlainFile) << every("-2147483648")
                                 << allNumbers(INT_MIN, 0x80000000LL, "-2147483648");
        QTest::newRow("int-max") << int(PlainFile) << every("2147483647")
                                 << allNumbers(INT_MAX, 0x7FFFFFFFLL, "2147483647");
        // Beyond 32 bits: a number is held at the int limit, a colour is no colour.
        QTest::newRow("beyond-32-bits") << int(PlainFile) << every("99999999999")
                                        << allNumbers(INT_MAX, std::nullopt, "99999999999");
        const QVariantMap highColours{{"FondCouleur", 0xFF0000FFLL},
                                      {"AxeCouleur", 0xFF000000LL},
                                      {"BordureCouleur", 0x80FFFFFFLL},
                                      {"CaracteresCouleur", 0xFFFFFFFFLL},
                                      {"CaracteresFond", 0x01FF00FFLL}};
        QTest::newRow("colours-high-byte")
            << int(PlainFile) << profileOf(highColours) << highColours;
        QTest::newRow("border-1000000")
            << int(PlainFile) << profileOf({{"BordureEpaisseur", 1000000}})
            << QVariantMap{{"BordureEpaisseur", 1000000LL}};
        QTest::newRow("text-size-0") << int(PlainFile) << profileOf({{"CaracteresTaille", 0}})
                                     << QVariantMap{{"CaracteresTaille", 0LL}};
        QTest::newRow("text-size-100000")
            << int(PlainFile) << profileOf({{"CaracteresTaille", 100000}})
            << QVariantMap{{"CaracteresTaille", 100000LL}};
        QTest::newRow("font-name-100000-chars")
            << int(PlainFile) << profileOf({{"CaracteresPolice", longName}})
            << QVariantMap{{"CaracteresPolice", longName}};
        QTest::newRow("font-name-control-chars")
            << int(PlainFile) << profileOf({{"CaracteresPolice", controlName}})
            << QVariantMap{{"CaracteresPolice", controlName}};
        QTest::newRow("font-name-raw-control-bytes")
            << int(PlainFile)
            << QByteArray("[Parametres]\nCaracteresPolice=A\x01\x02\x07\x1b\x7f"
                          "B\n")
            << QVariantMap{{"CaracteresPolice", QString::fromLatin1("A\x01\x02\x07\x1b\x7f"
                                                                    "B")}};
        const QVariantMap openingAtLimits{{"CacheX", qlonglong(INT_MIN)},
                                          {"CacheY", qlonglong(INT_MIN)},
                                          {"CacheCX", qlonglong(INT_MAX)},
                                          {"CacheCY", qlonglong(INT_MAX)}};
        QTest::newRow("opening-int-limits")
            << int(PlainFile) << profileOf(openingAtLimits) << openingAtLimits;
        const QVariantMap openingInverted{{"CacheX", qlonglong(INT_MAX)},
                                          {"CacheY", qlonglong(INT_MAX)},
                                          {"CacheCX", qlonglong(INT_MIN)},
                                          {"CacheCY", qlonglong(INT_MIN)}};
        QTest::newRow("opening-int-limits-inverted")
            << int(PlainFile) << profileOf(openingInverted) << openingInverted;
        QVariantMap placementLimits, placementInverted;
        for (const QString& k : kWindowKeys) {
            const bool low =
                k == "left" || k == "top" || k == "minposx" || k == "maxposy" || k == "flags";
            placementLimits[k] = low ? INT_MIN : INT_MAX;
            placementInverted[k] = low ? INT_MAX : INT_MIN;
        }
        QTest::newRow("placement-int-limits")
            << int(PlainFile) << profileOf({}, placementLimits) << QVariantMap{};
        QTest::newRow("placement-int-limits-inverted")
            << int(PlainFile) << profileOf({}, placementInverted) << QVariantMap{};
        QTest::newRow("random-bytes") << int(PlainFile) << noise << QVariantMap{};
        QTest::newRow("file-is-a-directory")
            << int(FileIsDirectory) << QByteArray() << QVariantMap{};
        const QVariantMap kept{{"BordureEpaisseur", 7LL}, {"CaracteresPolice", "Gardee"}};
        QTest::newRow("folder-not-writable") << int(FolderNotWritable) << profileOf(kept) << kept;
    }

    void hostileProfile()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, content);
        QFETCH(QVariantMap, expected);

        // A profile of its own per row: QSettings keeps files it has read in a cache.
        const QString appName = QStringLiteral("hostile-") + QTest::currentDataTag();
        QString organisation = QStringLiteral("Quenor");
        const QString config = tavrel_test::sandbox->config;
        QString file = config + "/" + organisation + "/" + appName + ".conf";
        QDir().mkpath(config + "/" + organisation);
        QFile::remove(file);

        QString folderBlocked; // the folder made unwritable, to be given back at the end
        auto giveBack = qScopeGuard([&] {
            if (!folderBlocked.isEmpty())
                QFile::setPermissions(folderBlocked,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        QByteArray untouched; // what must stay as it is when nothing can be written
        if (kind == PlainFile) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        } else if (kind == FileIsDirectory) {
            QVERIFY(QDir().mkpath(file));
            QVERIFY(QFile::exists(file + "/."));
        } else {
            // Permission bits: the folder holds a readable profile, but nothing can be made in it.
            organisation = QStringLiteral("Quenor-") + appName;
            const QString folder = config + "/" + organisation;
            file = folder + "/" + appName + ".conf";
            QVERIFY(QDir().mkpath(folder));
            {
                QFile f(file);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(content);
            }
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            folderBlocked = folder;
            QFile probe(folder + "/probe");
            if (probe.open(QIODevice::WriteOnly)) {
                // Root (as in CI) writes through permission bits: block the folder by making
                // it a regular file instead. Nothing of the profile is readable then.
                probe.close();
                probe.remove();
                qInfo("permission bits do not stop writes here: the config folder is a file");
                QVERIFY(QDir(folder).removeRecursively());
                QFile asFile(folder);
                QVERIFY(asFile.open(QIODevice::WriteOnly));
                asFile.write("not a folder\n");
                folderBlocked.clear();
                expected.clear();
                untouched = "not a folder\n";
                file = folder; // what must be left as it is
            } else {
                untouched = content;
            }
        }

        QVariantMap want = defaults();
        for (auto it = expected.begin(); it != expected.end(); ++it)
            want[it.key()] = it.value();
        const bool writable = kind == PlainFile;

        QMap<QString, QString> placementSaved;
        for (const bool byQuitter : {true, false}) {
            auto app = std::make_unique<Application>();
            app->setProfileName(appName);
            app->openProfile(organisation);
            app->loadSettings();
            QCOMPARE(settingsOf(*app), asRead(want));

            session(*app, byQuitter);
            if (QTest::currentTestFailed()) return;
            app->saveSettings();
            // Ending by "Quitter" asks the panels for their state; with nothing moved it is
            // the loaded state.
            QCOMPARE(settingsOf(*app), asRead(want));

            if (writable) {
                // Saved, it reads back exactly: plain numbers of their range, or the values the
                // file already held, as they were.
                QCOMPARE(savedIn(file, content), want);
                const QMap<QString, QString> placement = windowSectionIn(file);
                if (byQuitter) {
                    bool ok[4];
                    const QRect r(
                        QPoint(placement["left"].toInt(&ok[0]), placement["top"].toInt(&ok[1])),
                        QPoint(placement["right"].toInt(&ok[2]) - 1,
                               placement["bottom"].toInt(&ok[3]) - 1));
                    QVERIFY(ok[0] && ok[1] && ok[2] && ok[3]);
                    QVERIFY2(r.isValid() && r.intersects(virtualScreen()),
                             qPrintable(QStringLiteral("%1,%2 %3x%4")
                                            .arg(r.x())
                                            .arg(r.y())
                                            .arg(r.width())
                                            .arg(r.height())));
                    QVERIFY(QList<QString>({"1", "3"}).contains(placement["show"]));
                    placementSaved = placement;
                } else {
                    // The close command leaves the stored placement alone.
                    QCOMPARE(placement, placementSaved);
                }
            } else if (kind == FileIsDirectory) {
                QVERIFY(QFile::exists(file + "/."));
            } else {
                QFile f(file);
                QVERIFY(f.open(QIODevice::ReadOnly));
                QCOMPARE(f.readAll(), untouched);
            }
            // The second start reads what the first one saved: the same values.
        }
    }

    // The see-through part of the opening for frames of any thickness, a negative one
    // widening it.
    void openingInsideFrame_data()
    {
        QTest::addColumn<int>("thickness");
        QTest::addColumn<QRect>("inside");
        QTest::newRow("5") << 5 << QRect(15, 15, 30, 30);
        QTest::newRow("-7") << -7 << QRect(3, 3, 54, 54);
        QTest::newRow("1000000") << 1000000 << QRect();
        QTest::newRow("int-max") << INT_MAX << QRect();
        QTest::newRow("int-min") << INT_MIN
                                 << QRect(QPoint(INT_MIN + 10, INT_MIN + 10),
                                          QPoint(INT_MAX - 1, INT_MAX - 1));
    }
    void openingInsideFrame()
    {
        QFETCH(int, thickness);
        QFETCH(QRect, inside);
        QCOMPARE(mask::inner(QRect(10, 10, 40, 40), thickness), inside);
        QCOMPARE(mask::inner(QRect(50, 50, -40, -40), thickness), inside); // inverted edges
    }

    // Accepted unchanged over extreme values, the settings dialog gives back values of its
    // own ranges and the colours as they were: their stored numbers stay as they were read.
    void settingsDialogAcceptedOverExtremes_data()
    {
        QTest::addColumn<int>("thickness");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("font");
        QTest::addColumn<qlonglong>("colour"); // stored for every colour
        QTest::newRow("int-min") << INT_MIN << INT_MIN << QString("-2147483648")
                                 << qlonglong(0x80000000);
        QTest::newRow("int-max") << INT_MAX << INT_MAX << QString("2147483647")
                                 << qlonglong(0x7FFFFFFF);
        QTest::newRow("huge") << 1000000 << 100000 << QString(100000, QChar('W'))
                              << qlonglong(0xFFFFFFFF);
        QTest::newRow("zero") << 0 << 0 << QString() << qlonglong(0xFF000000); // automatic
        QTest::newRow("control-chars")
            << -1 << -1 << QString::fromUtf8("A\x01\t\n\x1b") + QChar(0) << qlonglong(0x01FF00FF);
    }
    void settingsDialogAcceptedOverExtremes()
    {
        QFETCH(int, thickness);
        QFETCH(int, size);
        QFETCH(QString, font);
        QFETCH(qlonglong, colour);
        QVariantMap colours;
        for (const QString& k : kWordKeys)
            colours[k] = colour;
        const QString appName = QStringLiteral("hostile-dialog-") + QTest::currentDataTag();
        QDir().mkpath(tavrel_test::sandbox->config + "/Quenor");
        {
            QFile f(tavrel_test::sandbox->config + "/Quenor/" + appName + ".conf");
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(profileOf(colours));
        }
        Application app;
        app.setProfileName(appName);
        app.openProfile(QStringLiteral("Quenor"));
        app.loadSettings();
        app.settings().setInteger(Settings::BorderThickness, thickness);
        app.settings().setInteger(Settings::LabelSize, size);
        app.settings().setText(Settings::LabelFace, font);
        OverlayWindow dlg(app.settings());
        app.attachMainWindow(dlg);
        app.setMainWindow(&dlg);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        bool accepted = false;
        QTimer::singleShot(0, [&] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                d && d != &dlg) {
                d->grab();
                d->accept();
                accepted = true;
            }
        });
        dlg.editSettings();
        QVERIFY(accepted);
        QVERIFY(app.settings().integer(Settings::BorderThickness) >= 0 &&
                app.settings().integer(Settings::BorderThickness) <= 30);
        QVERIFY(app.settings().integer(Settings::LabelSize) >= 10 &&
                app.settings().integer(Settings::LabelSize) <= 70);
        for (const QColor& c : {app.settings().colour(Settings::MaskColour),
                                app.settings().colour(Settings::AxisColour),
                                app.settings().colour(Settings::BorderColour),
                                app.settings().colour(Settings::LabelColour),
                                app.settings().colour(Settings::LabelBackground)})
            QCOMPARE(c, readsAs(colour));
        QCoreApplication::processEvents(); // the panels repaint on the new values
        dlg.close();
        app.setMainWindow(nullptr);
        app.saveSettings();
        QVariantMap saved = settingsOf(app);
        for (const QString& k : kWordKeys)
            saved[k] = colour;
        QCOMPARE(savedIn(app.profile().fileName()), saved);
    }
};

TAVREL_TEST_MAIN(TestHostileProfile)
#include "tst_hostileprofile.moc"
