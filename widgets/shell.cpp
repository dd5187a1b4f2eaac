/*
 * Hands targets to the desktop: a leading slash means a local file, anything else must parse
 * strictly as a URL.
 */
#include "widgets/shell.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

bool openExternally(const QString& target)
{
    if (target.isEmpty()) return false;
    const QUrl url =
        target.startsWith(u'/') ? QUrl::fromLocalFile(target) : QUrl(target, QUrl::StrictMode);
    if (!url.isValid()) return false;
    return QDesktopServices::openUrl(url);
}

void beep()
{
    QApplication::beep();
}
