#include "app/tavrel2app.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // A Wayland session gives a client no way to stay above other windows: run through
    // XWayland when the session offers it, unless the user chose a platform.
    if (qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") &&
        !qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    QApplication application(argc, argv);
    CTavrel2App app;
    return app.InitInstance();
}
