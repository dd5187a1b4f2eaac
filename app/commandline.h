#pragma once
// The program's command line: at most one action for the running copy (the way a desktop's
// own keyboard settings drive it), or the help and version texts. Read before anything needs
// a display, so that the texts print without one.
#include "app/singleinstance.h"

#include <QString>
#include <QStringList>

struct CommandLine {
    enum class Outcome {
        // Start, or hand `request` to the running copy.
        Run,
        // Print `text` on standard output and end with status 0.
        Print,
        // Print `text` (what was wrong, then the usage) on standard error and end with status 2.
        Misused,
    };
    Outcome outcome = Outcome::Run;
    SingleInstance::Request request = SingleInstance::Request::Show;
    // Whether a start with this request runs the program when no copy runs yet.
    bool startsACopy = true;
    QString text;

    // `arguments` as main() has them, the program's name first; `version` for --version.
    static CommandLine parse(const QStringList& arguments, const QString& version);
    // The help text, `program` named as the user called it.
    static QString help(const QString& program);
    // What a start that found no copy to hand its action to says, on standard error.
    static QString noRunningCopy(const QString& program, SingleInstance::Request request);
    // The option that asks for `request` ("basculer"); empty for Show.
    static QString optionName(SingleInstance::Request request);
};
