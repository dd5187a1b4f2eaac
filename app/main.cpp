#include "app/application.h"
#include "app/commandline.h"
#include "app/singleinstance.h"
#include "core/language.h"

#include <QApplication>
#include <cstdio>
#include <fontconfig/fontconfig.h>
#include <thread>

int main(int argc, char* argv[])
{
    // The language first, from the user's locale: the command line speaks it too.
    setProgramLanguage(chooseLanguage(QLocale()));
    // The command line next: its texts print, and its actions reach the running copy, without
    // a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine line = CommandLine::parse(arguments, QStringLiteral(TAVREL_VERSION));
    if (line.outcome == CommandLine::Outcome::Print) {
        std::fputs(line.text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (line.outcome == CommandLine::Outcome::Misused) {
        std::fputs(line.text.toLocal8Bit().constData(), stderr);
        return 2;
    }
    if (!line.startsACopy) {
        SingleInstance instance;
        const SingleInstance::Claim claim = instance.claim(line.request, false);
        if (claim == SingleInstance::Claim::OtherShown) return 0;
        const QString text =
            claim == SingleInstance::Claim::NoneRunning
                ? CommandLine::noRunningCopy(QStringLiteral("tavrel"), line.request)
                : translatedText("CommandLine",
                                 QT_TRANSLATE_NOOP("CommandLine",
                                                   "tavrel : la copie de Tavrel qui tourne ne "
                                                   "répond pas ; « --%1 » n'a rien fait.\n"))
                      .arg(CommandLine::optionName(line.request));
        std::fputs(text.toLocal8Bit().constData(), stderr);
        return 1;
    }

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
    installProgramTranslation();
    Application app;
    return app.run(line.request);
}
