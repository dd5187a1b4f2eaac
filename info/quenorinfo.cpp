/*
 * Supplies the fixed names and notices of the product, and the two web addresses and the version
 * text that machine-wide settings can decide. Each address has a built-in fallback, while the
 * version has none and may be absent.
 */
#include "info/quenorinfo.h"

#include "core/profile.h"

#include <QCoreApplication>

namespace
{
// Machine-wide product settings (never the user's own file): on Linux Quenor/Tavrel.conf in
// $XDG_CONFIG_DIRS (default /etc/xdg).
QVariant machineValue(const QString& key)
{
    return readMachineValue(QStringLiteral("Quenor"), QStringLiteral("Tavrel"), key);
}

// Only a string counts: a list or an invalid value gives the fallback. Outer blanks are removed
// first so that the slashes before them can be reached: "host// " becomes "host".
QString machineText(const QString& key, const QString& fallback)
{
    const QVariant v = machineValue(key);
    if (v.typeId() != QMetaType::QString) return fallback;
    QString text = v.toString().trimmed();
    while (text.endsWith(u'/'))
        text.chop(1);
    // A setting made only of blanks or only of slashes is empty by now and counts as not set.
    return text.isEmpty() ? fallback : text;
}
} // namespace

QString tavrelTitleText()
{
    return QStringLiteral("Tavrel Quenor / ") + partnerCredit();
}

QString makerWebAddress()
{
    return machineText(QStringLiteral("Service"), QStringLiteral("https://www.quenor.example"));
}

QString partnerWebAddress()
{
    return machineText(QStringLiteral("Partenaire"), QStringLiteral("https://www.ipera.example"));
}

QString makerName()
{
    return QStringLiteral("Quenor");
}

QString partnerCredit()
{
    return QStringLiteral("Claire Dumontet (IPERA)");
}

QString collaborationText()
{
    return QCoreApplication::translate("AboutBox",
                                       "Ce logiciel est gratuit. Il est le fruit d'une "
                                       "collaboration entre Claire Dumontet, l'IPERA et la "
                                       "société Quenor.");
}

QString rightsNotice()
{
    return QStringLiteral("© 2005-2009 Quenor");
}

std::optional<QString> installedVersionText()
{
    const std::optional<QString> text = profileValueToText(machineValue(QStringLiteral("Version")));
    if (!text) return std::nullopt;
    // The line it goes into holds 259 characters of it.
    return text->left(259);
}
