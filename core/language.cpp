#include "core/language.h"

#include <QCoreApplication>
#include <QTranslator>

namespace
{
Language g_language = Language::French;
// Kept for the program's life once loaded; owned here, not by the application, since it may
// be loaded before the application exists.
QTranslator* g_translator = nullptr;
bool g_installed = false;
} // namespace

Language chooseLanguage(const QLocale& locale)
{
    // The "C" locale speaks no language: the program's own, whatever LANGUAGE asks, as
    // gettext does.
    if (locale.language() == QLocale::C) return Language::French;
    // The first language the user asks messages in: the system's LANGUAGE list, else its
    // messages locale; QLocale's own language when it names none.
    const QStringList asked = locale.uiLanguages();
    const QLocale first = asked.isEmpty() ? locale : QLocale(asked.first());
    return first.language() == QLocale::English ? Language::English : Language::French;
}

Language programLanguage()
{
    return g_language;
}

void setProgramLanguage(Language language)
{
    if (g_translator) {
        if (g_installed) QCoreApplication::removeTranslator(g_translator);
        delete g_translator;
        g_translator = nullptr;
        g_installed = false;
    }
    g_language = language;
    if (language == Language::French) return;
    auto* t = new QTranslator;
    if (!t->load(QStringLiteral(":/i18n/tavrel_en.qm"))) {
        delete t;
        return;
    }
    g_translator = t;
    installProgramTranslation();
}

bool installProgramTranslation()
{
    if (!g_translator || !QCoreApplication::instance()) return false;
    if (!g_installed) g_installed = QCoreApplication::installTranslator(g_translator);
    return g_installed;
}

QString translatedText(const char* context, const char* source)
{
    if (QCoreApplication::instance()) return QCoreApplication::translate(context, source);
    if (g_translator) {
        const QString text = g_translator->translate(context, source);
        if (!text.isEmpty()) return text;
    }
    return QString::fromUtf8(source);
}
