#pragma once
// Texts and web addresses naming the product, its maker and its partner, shared by the
// about box, the main window and the announcement check.
#include <QString>
#include <optional>

// The product's title line (the about box's title; also fit for a main window caption).
QString tavrelTitleText();

// The maker's web address: the machine-wide "Service" setting, a scheme and host without a
// trailing slash. The about box's first link opens it; the announcement service lives there.
QString makerWebAddress();
// The partner institute's web address: the machine-wide "Partenaire" setting.
QString partnerWebAddress();

// The installed version: the machine-wide "Version" text as written, if there is one.
std::optional<QString> installedVersionText();

// The texts of the about box.
QString makerName();
QString partnerCredit();
QString collaborationText();
QString rightsNotice();
