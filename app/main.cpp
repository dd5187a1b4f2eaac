#include "app/application.h"

#include <QApplication>
#include <fontconfig/fontconfig.h>
#include <thread>

int main(int argc, char* argv[])
{
    // A Wayland session gives a client no way to stay above other windows: run through
    // XWayland when the session offers it, unless the user chose a platform.
    if (qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") &&
        !qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    // Reading the font configuration is a good part of the start: it runs beside the
    // connection to the display, and the first text waits for it.
    std::thread fonts([] { FcInit(); });
    QApplication application(argc, argv);
    fonts.join();
    Application app;
    return app.run();
}
