#pragma once
// Test entry point: every test process gets its own empty home and config folders, so a
// test never reads or writes the real user's files. QSettings caches its paths at first
// use, so this happens before anything else.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace tavrel_test
{
struct Sandbox {
    QTemporaryDir root;
    QString home, config, system;
    Sandbox()
    {
        home = root.path() + QStringLiteral("/home");
        config = home + QStringLiteral("/.config");
        system = root.path() + QStringLiteral("/xdg");
        QDir().mkpath(config);
        QDir().mkpath(system);
        qputenv("HOME", home.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", system.toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", root.path().toLocal8Bit());
    }
};
inline Sandbox* sandbox = nullptr;
} // namespace tavrel_test

#define TAVREL_TEST_MAIN(TestObject)                                                               \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        tavrel_test::Sandbox box;                                                                  \
        tavrel_test::sandbox = &box;                                                               \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
