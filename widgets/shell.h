#pragma once
// Opening a document or an address with the desktop's own handler.
#include <QString>

// Opens a local file (an absolute path) or an address with a scheme. False on failure.
bool openExternally(const QString& target);
// The one audible signal the program gives.
void beep();
