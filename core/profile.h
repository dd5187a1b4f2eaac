#pragma once
// The per-user profile: sections of named integer and text values in one file per
// application, $XDG_CONFIG_HOME/<organisation>/<application>.conf on Linux.
// Reads never fail: a missing, damaged or foreign value yields the caller's default.
#include <QHash>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <optional>

class QSettings;

// Number parsing shared by every profile read: optional blanks, an optional sign, then
// decimal digits, or "0x" and hexadecimal digits. Anything else is not a number.
std::optional<long long> parseProfileNumber(const QString& text);
// A stored value as a 32-bit signed integer: out-of-range numbers are clamped.
std::optional<int> profileValueToInt(const QVariant& v);
// A stored value as a 32-bit unsigned word (colours): negative values are taken as their
// 32-bit two's complement; anything beyond 32 bits is refused.
std::optional<std::uint32_t> profileValueToWord(const QVariant& v);

// A stored value as text; an unquoted text with commas, which reads as a list, is joined
// back with ", ". Nothing for values that are no text.
std::optional<QString> profileValueToText(const QVariant& v);

class Profile
{
public:
    Profile(const QString& organisation, const QString& application);
    ~Profile();
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    int readInt(const QString& section, const QString& entry, int def) const;
    std::uint32_t readWord(const QString& section, const QString& entry, std::uint32_t def) const;
    QString readText(const QString& section, const QString& entry, const QString& def) const;
    bool writeInt(const QString& section, const QString& entry, int value);
    bool writeWord(const QString& section, const QString& entry, std::uint32_t value);
    bool writeText(const QString& section, const QString& entry, const QString& value);
    // Flushes pending writes; false when the file could not be written.
    bool sync();

    QString fileName() const;

private:
    QVariant read(const QString& section, const QString& entry) const;
    // Writes unless the stored value already reads as `value` (see m_read).
    bool write(const QString& section, const QString& entry, const QVariant& value,
               bool (*readsAs)(const QVariant& stored, const QVariant& value));
    std::unique_ptr<QSettings> m_settings;
    // What each read found in the file: a value written back unchanged keeps its stored
    // form (a hand-written 4294967295, an unquoted list) instead of being normalised.
    mutable QHash<QString, QVariant> m_read;
    // The file's own lines, "Group/key" -> line, as found at the first read.
    mutable QHash<QString, QByteArray> m_lines;
    mutable bool m_linesRead = false;
    // Lines of values written back unchanged, put back after the file is written.
    QHash<QString, QByteArray> m_keptLines;
    void restoreKeptLines();
};
