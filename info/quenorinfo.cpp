#include "info/quenorinfo.h"

#include "core/profile.h"

#include <QSettings>

namespace
{
// Machine-wide product settings (never the user's own file): on Linux Quenor/Tavrel.conf in
// $XDG_CONFIG_DIRS (default /etc/xdg).
QString machineText(const QString& key, const QString& fallback)
{
    QSettings machine(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("Quenor"),
                      QStringLiteral("Tavrel"));
    const QVariant v = machine.value(key);
    if (v.typeId() != QMetaType::QString) return fallback;
    QString text = v.toString().trimmed();
    while (text.endsWith(u'/'))
        text.chop(1);
    return text.isEmpty() ? fallback : text;
}
} // namespace

QString TavrelTitleText()
{
    return QStringLiteral("Tavrel Quenor / ") + PartnerCredit();
}

QString MakerWebAddress()
{
    return machineText(QStringLiteral("Service"), QStringLiteral("https://www.quenor.example"));
}

QString PartnerWebAddress()
{
    return machineText(QStringLiteral("Partenaire"), QStringLiteral("https://www.ipera.example"));
}

QString MakerName()
{
    return QStringLiteral("Quenor");
}

QString PartnerCredit()
{
    return QStringLiteral("Claire Dumontet (IPERA)");
}

QString CollaborationText()
{
    return QStringLiteral("Ce logiciel est gratuit. Il est le fruit d'une collaboration entre "
                          "Claire Dumontet, l'IPERA et la société Quenor.");
}

QString RightsNotice()
{
    return QStringLiteral("© 2005-2009 Quenor");
}

std::optional<QString> InstalledVersionText()
{
    QSettings machine(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("Quenor"),
                      QStringLiteral("Tavrel"));
    const std::optional<QString> text =
        ProfileValueToText(machine.value(QStringLiteral("Version")));
    if (!text) return std::nullopt;
    // The line it goes into holds 259 characters of it.
    return text->left(259);
}
