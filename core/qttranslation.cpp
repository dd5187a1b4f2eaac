/*
 * Loads Qt's French catalogue into a translator owned by the application, at most once, unless the
 * program speaks English.
 */
#include "core/qttranslation.h"
#include "core/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool installQtFrenchTranslation()
{
    if (!QCoreApplication::instance()) return false;
    // Kept for the application's life.
    static QTranslator* translator = nullptr;
    if (translator) return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    // On failure the static pointer stays null, so a later call tries again.
    if (!t->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(t)) {
        delete t;
        return false;
    }
    translator = t;
    // The application deletes its child translator; clearing the pointer lets a later application
    // install its own.
    QObject::connect(t, &QObject::destroyed, [] { translator = nullptr; });
    return true;
}

bool installQtTranslation()
{
    return programLanguage() == Language::English || installQtFrenchTranslation();
}
