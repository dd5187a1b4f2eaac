#pragma once
// The language the program speaks: its texts are written in French; an English desktop gets
// them in English.
#include <QLocale>

enum class Language { French, English };

// English for an English locale, whatever its country; French for French and every other
// locale (the "C" locale included).
Language chooseLanguage(const QLocale& locale);

// The language chosen with setProgramLanguage(); French until then.
Language programLanguage();

// Makes `language` the program's: loads its translation from the resources (French, the
// language the texts are written in, needs none) and installs it in the application when one
// exists, or as soon as installProgramTranslation() is called once it does. Can be called
// before the application exists, so that the command line speaks the same language.
void setProgramLanguage(Language language);

// Installs the translation loaded by setProgramLanguage() in the application; false when
// there is none to install or no application yet.
bool installProgramTranslation();

// The program's text for `source`, from the application's translations when the application
// exists, else from the translation setProgramLanguage() loaded.
QString translatedText(const char* context, const char* source);
