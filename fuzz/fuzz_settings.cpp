// Fuzz entry point: a profile file of any content is loaded as the program does at start
// (settings, then the main window's placement) and saved back. Built as a libFuzzer target
// (TAVREL_FUZZ) and as a replay runner for the kept inputs (ctest).
#include "app/application.h"
#include "app/storedplacement.h"
#include "core/placement.h"
#include "core/profile.h"
#include "widgets/windowplacement.h"

#include "check.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <array>
#include <cstdint>

#include <cstdio>
#include <cstdlib>

namespace
{
// Made once for the whole run; never freed, as the process ends with the run.
struct World {
    QTemporaryDir root;
    QString dir;
    QApplication* app = nullptr;
    Application* tavrel = nullptr;
    QWidget* window = nullptr;
    quint64 runs = 0;
};
World* g_world = nullptr;

constexpr std::array<Settings::Key, 5> kColourKeys = {
    Settings::MaskColour, Settings::AxisColour, Settings::BorderColour, Settings::LabelBackground,
    Settings::LabelColour};

struct Values {
    QColor fond, axe, bordure, carFond, carCouleur;
    int epaisseur, taille, x, y, cx, cy, reperes;
    QString police;
    // The colours' numbers as the file has them: a colour saved unchanged keeps its number.
    std::array<quint32, kColourKeys.size()> stored;
    bool operator==(const Values&) const = default;
};
Values capture(Application& a)
{
    std::array<quint32, kColourKeys.size()> stored{};
    for (std::size_t i = 0; i < kColourKeys.size(); ++i) {
        const Settings::Declaration& d = Settings::declaration(kColourKeys[i]);
        stored[i] = a.profile().readWord(QString::fromLatin1(d.group), QString::fromLatin1(d.name),
                                         quint32(d.defaultNumber));
    }
    return {a.settings().colour(Settings::MaskColour),
            a.settings().colour(Settings::AxisColour),
            a.settings().colour(Settings::BorderColour),
            a.settings().colour(Settings::LabelBackground),
            a.settings().colour(Settings::LabelColour),
            a.settings().integer(Settings::BorderThickness),
            a.settings().integer(Settings::LabelSize),
            a.settings().integer(Settings::OpeningTop),
            a.settings().integer(Settings::OpeningLeft),
            a.settings().integer(Settings::OpeningBottom),
            a.settings().integer(Settings::OpeningRight),
            a.settings().integer(Settings::MarkerWidth),
            a.settings().text(Settings::LabelFace),
            stored};
}

// QSettings keeps what it read of a file while the file's size and time look unchanged, so
// every load goes to a file name of its own.
QString nextName()
{
    return QStringLiteral("fuzz%1").arg(++g_world->runs);
}
void removeProfile(const QString& name)
{
    QFile::remove(g_world->dir + u'/' + name + QStringLiteral(".conf"));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    g_world = new World;
    // Qt's warnings about what it cannot read in a damaged file would drown the fuzzer's output.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
        if (type == QtFatalMsg) fuzzFail(qPrintable(msg));
    });
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString home = g_world->root.path();
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", (home + QStringLiteral("/xdg")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.toLocal8Bit());
    g_world->dir = home + QStringLiteral("/config/Quenor");
    QDir().mkpath(g_world->dir);
    g_world->app = new QApplication(*argc, *argv);
    g_world->tavrel = new Application;
    g_world->window = new QWidget;
    g_world->window->setGeometry(100, 100, 300, 200);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Application& app = *g_world->tavrel;
    const QString name = nextName();
    {
        QFile f(g_world->dir + u'/' + name + QStringLiteral(".conf"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fuzzFail("cannot write the profile");
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    app.setProfileName(name);
    app.openProfile(QStringLiteral("Quenor"));
    app.loadSettings();
    const Values loaded = capture(app);

    const WindowPlacement current = windowPlacement(g_world->window);
    app.loadWindowPlacement(g_world->window);
    const WindowPlacement& m = app.placement();
    // Either the window stays where it is, or the stored rectangle, put right way round,
    // shows at least in part on a screen.
    if (m.normalGeometry != current.normalGeometry) {
        const QRect r = m.normalGeometry;
        CHECK(r.isValid());
        CHECK(r.intersects(virtualScreenGeometry()));
    }
    // A stored minimise command never leaves the window minimised, nor does a kept show
    // number stand for any state but the normal one.
    if (m.state == WindowPlacement::State::Minimised) {
        const int show = app.profile().readInt(QStringLiteral("Window"), QStringLiteral("show"), 1);
        CHECK(show == 2 || show == 7);
    }
    CHECK(!m.unknownShowState || m.state == WindowPlacement::State::Normal);
    applyPlacement(g_world->window, m);

    // What was loaded, saved and read again from the file, is what was loaded.
    app.saveSettings();
    app.saveWindowPlacement();
    const WindowPlacement saved = app.placement();
    const QString copy = nextName();
    QFile::copy(g_world->dir + u'/' + name + QStringLiteral(".conf"),
                g_world->dir + u'/' + copy + QStringLiteral(".conf"));
    app.setProfileName(copy);
    app.openProfile(QStringLiteral("Quenor"));
    app.loadSettings();
    CHECK(capture(app) == loaded);
    // Reading the saved placement back gives the same placement, a minimised one restored.
    WindowPlacement expected = saved;
    if (expected.state == WindowPlacement::State::Minimised)
        expected.state = WindowPlacement::State::Normal;
    StoredPlacement none;
    none.show = none.left = none.bottom = -12345;
    CHECK(StoredPlacement::read(app.profile(), none).toPlacement() == expected);

    app.openProfile(QStringLiteral("Quenor")); // lets go of the copy's file
    removeProfile(name);
    removeProfile(copy);
    // The window goes back to its start for the next input.
    applyPlacement(g_world->window, current);
    return 0;
}
