#pragma once
// The offscreen platform warns at every window shape, raise and keyboard grab, and a test
// pointer dragged past the window's edge is warned about too; long runs would drown in
// them (and the test log stops at its warning limit). Only those are dropped.
#include <QtGlobal>

namespace tavrel_test
{
inline QtMessageHandler previousHandler = nullptr;

inline void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && (text.startsWith(QLatin1String("This plugin does not support")) ||
                                 text.contains(QLatin1String("occurs outside target window"))))
        return;
    if (previousHandler) previousHandler(type, context, text);
}

// To be called once the test log is running (initTestCase).
inline void quietPlatform()
{
    previousHandler = qInstallMessageHandler(quietHandler);
}
} // namespace tavrel_test
