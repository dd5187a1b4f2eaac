/*
 * Turns the argument list into one of three outcomes: a request to carry out, a text to print, or
 * a message about misuse followed by the usage. One table of actions feeds the parser's options,
 * the help listing and the names quoted in messages, so a new row reaches all of them. parse()
 * tests in a fixed order (syntax, stray arguments, help, version, number of actions), and the
 * first test that applies decides the result. The texts are French sources, looked up for
 * translation at the moment they are used.
 */
#include "app/commandline.h"
#include "core/language.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>

namespace
{
using Request = SingleInstance::Request;

// Names are plain ASCII, read with fromLatin1(), and carry no dashes: the parser wants them bare,
// and the help and messages add "--" themselves.
struct Action {
    Request request;
    const char* name;
    const char* help; // UTF-8, French: shown translated
};
// In the order the help lists them.
const Action kActions[] = {
    {Request::Toggle, "basculer",
     QT_TRANSLATE_NOOP("CommandLine", "Affiche la fenêtre si elle est masquée, la masque sinon.")},
    {Request::Display, "afficher",
     QT_TRANSLATE_NOOP("CommandLine", "Affiche la fenêtre (sans lui donner le clavier).")},
    {Request::Hide, "masquer", QT_TRANSLATE_NOOP("CommandLine", "Masque la fenêtre.")},
    {Request::NextMode, "mode-suivant",
     QT_TRANSLATE_NOOP("CommandLine", "Passe au mode d'affichage suivant.")},
    {Request::LineDown, "ligne-suivante",
     QT_TRANSLATE_NOOP("CommandLine", "Descend l'ouverture du cache d'une ligne.")},
    {Request::LineUp, "ligne-precedente",
     QT_TRANSLATE_NOOP("CommandLine", "Remonte l'ouverture du cache d'une ligne.")},
    {Request::ColumnRight, "colonne-suivante",
     QT_TRANSLATE_NOOP("CommandLine", "Décale l'ouverture du cache d'une colonne vers la droite.")},
    {Request::ColumnLeft, "colonne-precedente",
     QT_TRANSLATE_NOOP("CommandLine", "Décale l'ouverture du cache d'une colonne vers la gauche.")},
    {Request::Settings, "reglages", QT_TRANSLATE_NOOP("CommandLine", "Ouvre les réglages.")},
    {Request::Quit, "quitter",
     QT_TRANSLATE_NOOP("CommandLine", "Quitte Tavrel, en enregistrant comme « Quitter ».")},
};

// Keeps the last part of the path: "/usr/bin/tavrel" gives "tavrel". An empty list, or a path that
// ends in a slash, falls back to the fixed name.
QString programName(const QStringList& arguments)
{
    const QString name = arguments.isEmpty() ? QString() : QFileInfo(arguments.first()).fileName();
    return name.isEmpty() ? QStringLiteral("tavrel") : name;
}

// The command line is read before the application exists: its texts come through the
// program's translation directly.
QString shown(const char* source)
{
    // The context has to equal the one in the QT_TRANSLATE_NOOP marks, under which the texts are
    // extracted.
    return translatedText("CommandLine", source);
}

} // namespace

QString CommandLine::optionName(Request request)
{
    // Show has no row, being what a start without options means, so it falls through to the empty
    // string.
    for (const Action& a : kActions)
        if (a.request == request) return QString::fromLatin1(a.name);
    return QString();
}

QString CommandLine::help(const QString& program)
{
    QString all =
        shown(QT_TRANSLATE_NOOP("CommandLine",
                                "Utilisation : %1 [option]\n\n"
                                "Sans option, lance Tavrel ou, s'il tourne déjà, le met au "
                                "premier plan.\nUne option agit sur la copie qui tourne, "
                                "comme le raccourci ou l'entrée du menu de l'icône du même "
                                "nom ; --afficher et --basculer la lancent si aucune ne "
                                "tourne.\n\nOptions :\n"))
            .arg(program);
    // Pads the names to 24 columns: "--colonne-precedente" takes 20 and gets 4 blanks. Both values
    // go into one arg() call, so a "%1" inside a name would not be replaced in turn.
    const auto line = [&all](const QString& names, const QString& help) {
        all += QStringLiteral("  %1%2\n").arg(names.leftJustified(24), help);
    };
    for (const Action& a : kActions)
        line(QStringLiteral("--") + QString::fromLatin1(a.name), shown(a.help));
    // Help and version are no requests and so are not in the table: their lines are written by
    // hand, as their options are in parse().
    line(QStringLiteral("-h, --help"),
         shown(QT_TRANSLATE_NOOP("CommandLine", "Affiche cette aide.")));
    line(QStringLiteral("-v, --version"),
         shown(QT_TRANSLATE_NOOP("CommandLine", "Affiche la version de Tavrel.")));
    return all;
}

QString CommandLine::noRunningCopy(const QString& program, Request request)
{
    return shown(QT_TRANSLATE_NOOP("CommandLine",
                                   "%1 : Tavrel ne tourne pas ; « --%2 » n'a rien fait. Lancez "
                                   "Tavrel d'abord (ou utilisez --afficher).\n"))
        .arg(program, optionName(request));
}

CommandLine CommandLine::parse(const QStringList& arguments, const QString& version)
{
    const QString program = programName(arguments);
    QCommandLineParser parser;
    // "-abc" is one option named "abc", never three.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption versionOption(
        QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(helpOption);
    parser.addOption(versionOption);
    for (const Action& a : kActions)
        parser.addOption(QCommandLineOption(QString::fromLatin1(a.name)));

    // Starts as Run with Show, which is what a start without options returns.
    CommandLine line;
    const auto misused = [&](const QString& what) {
        line.outcome = Outcome::Misused;
        line.text = shown(QT_TRANSLATE_NOOP("CommandLine", "%1 : %2\n\n")).arg(program, what) +
                    help(program);
        return line;
    };
    // parse() reports an error, where process() would end the program itself. It takes the first
    // entry for the program's name, so an empty list is replaced by one that holds just that name.
    if (!parser.parse(arguments.isEmpty() ? QStringList{program} : arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            // Named as it was typed, with its dashes.
            QString typed = QStringLiteral("--") + unknown.first();
            // The parser reports unknown names without dashes or value. For "-foo=3" it says
            // "foo"; the argument is cut at '=' and stripped of its dashes to compare, and "-foo"
            // is what the message quotes.
            for (const QString& a : arguments.mid(1))
                if (a.startsWith(u'-') &&
                    a.section(u'=', 0, 0).remove(QRegularExpression(QStringLiteral("^-+"))) ==
                        unknown.first()) {
                    typed = a.section(u'=', 0, 0);
                    break;
                }
            return misused(
                shown(QT_TRANSLATE_NOOP("CommandLine", "option inconnue « %1 »")).arg(typed));
        }
        // Reached when the names are known but the form is wrong, as in "--masquer=1", a value for
        // an option that takes none.
        return misused(shown(QT_TRANSLATE_NOOP("CommandLine", "ligne de commande incorrecte")));
    }
    if (!parser.positionalArguments().isEmpty())
        return misused(shown(QT_TRANSLATE_NOOP("CommandLine", "argument inattendu « %1 »"))
                           .arg(parser.positionalArguments().first()));
    // Tested before the actions are counted: "--help --masquer" prints the help instead of being
    // refused.
    if (parser.isSet(helpOption)) {
        line.outcome = Outcome::Print;
        line.text = help(program);
        return line;
    }
    if (parser.isSet(versionOption)) {
        line.outcome = Outcome::Print;
        line.text = QStringLiteral("Tavrel %1\n").arg(version);
        return line;
    }
    QList<Request> asked;
    for (const Action& a : kActions)
        if (parser.isSet(QString::fromLatin1(a.name))) asked.append(a.request);
    // Counted as given: "--ligne-suivante --ligne-suivante" is two actions too.
    if (parser.optionNames().size() > 1)
        return misused(shown(QT_TRANSLATE_NOOP("CommandLine", "une seule action à la fois")));
    if (!asked.isEmpty()) line.request = asked.first();
    // The other actions need a copy that runs: for "--masquer" this is false, and main() then
    // reports that nothing was done instead of starting the program.
    line.startsACopy = line.request == Request::Show || line.request == Request::Display ||
                       line.request == Request::Toggle;
    return line;
}
