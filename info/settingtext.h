#pragma once
// A text value as a settings file holds it. QSettings hands an unquoted text with commas back
// as the list of its pieces: it is still the text that was written, put back together the way
// the profile reader does, the pieces joined with ", ".
#include <QStringList>
#include <QVariant>
#include <optional>

// The text `v` holds, or none when it holds no text.
inline std::optional<QString> SettingText(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString) return v.toString();
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QStringLiteral(", "));
    return std::nullopt;
}
