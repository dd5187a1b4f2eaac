#pragma once
// Qt's own texts (the colour dialog, the edit boxes' context menus) in the language the rest of
// the program speaks.

// Installs Qt's French translation for the application, once; false when it is not installed,
// and Qt then speaks English. The settings dialog, where Qt's own texts show, asks for it: the
// start of the program does not wait for it.
bool installQtFrenchTranslation();

// Qt's own translation for the program's language: French installs Qt's French translation (as
// installQtFrenchTranslation()); English needs none, Qt's texts being English. False when the
// French translation is not installed.
bool installQtTranslation();
