#pragma once
// What the overlay's window-level suites share: a plain window put where a case needs it.
#include <QCoreApplication>
#include <QRect>
#include <QTest>
#include <QWidget>

// Shows `window` at `at` (set again once shown: a window manager may have placed it); true
// once it stands there.
inline bool showWindowAt(QWidget& window, const QRect& at)
{
    window.setGeometry(at);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return false;
    window.setGeometry(at);
    QCoreApplication::processEvents();
    return window.geometry() == at;
}
