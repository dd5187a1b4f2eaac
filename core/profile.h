#pragma once
// The per-user profile: sections of named integer and text values in one file per
// application, $XDG_CONFIG_HOME/<organisation>/<application>.conf on Linux.
// Reads never fail: a missing, damaged or foreign value yields the caller's default.
#include <QByteArray>
#include <QHash>
#include <QMap>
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

// A settings file as read from its path. Only a regular file (or a link to one) of at most
// kMaxSettingsFileBytes is read: anything else (a FIFO, a device, a socket, a folder, a
// dangling link, a larger file) is never opened in a way that can block, nor read beyond the
// bound, and is left alone.
struct SettingsFile {
    enum class State {
        Absent,   // nothing at the path: read as empty, written when there is something to keep
        Regular,  // `bytes` holds it
        Unusable, // read as empty and never written
    };
    static constexpr qint64 kMaxSettingsFileBytes = 1 << 20;
    State state = State::Absent;
    QByteArray bytes;
};
SettingsFile readSettingsFile(const QString& path);

// The per-user file QSettings would use for `organisation` and `application`.
QString userSettingsPath(const QString& organisation, const QString& application);

// A value of the machine-wide files, looked for as QSettings does for the system scope (each
// system config folder's <organisation>/<application>.conf, then its <organisation>.conf),
// each file read as readSettingsFile() allows. Invalid when none has it.
QVariant readMachineValue(const QString& organisation, const QString& application,
                          const QString& key);

// The profile is read once, when it is first needed. What is written waits for sync(), which
// puts every pending value into the file in one atomic replacement of it (a complete new file
// renamed over the old one), so that an end at any moment leaves either the old file or the
// new one.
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
    // The value under `key` ("Group/key", or a key of the file's top) as QSettings reads it.
    QVariant value(const QString& key) const;
    // Written at the next sync(); false when the file is one that is never written.
    bool setValue(const QString& key, const QVariant& value);
    // Writes what is pending; false when the file could not be written.
    bool sync();

    QString fileName() const { return m_path; }
    // Whether the user's file holds a value under `section`/`entry` (or one is pending).
    bool contains(const QString& section, const QString& entry) const;
    // The machine-wide value under `section`/`entry`, where an administrator sets what a user
    // starts from (see readMachineValue); invalid when no machine-wide file has it.
    QVariant machineValue(const QString& section, const QString& entry) const;

private:
    QVariant read(const QString& section, const QString& entry) const;
    // Writes unless the stored value already reads as `value` (see m_read).
    bool write(const QString& section, const QString& entry, const QVariant& value,
               bool (*readsAs)(const QVariant& stored, const QVariant& value));
    void load() const;
    // The file's own lines, "Group/key" -> line.
    static QHash<QString, QByteArray> valueLines(const QByteArray& text);
    QByteArray withKeptLines(const QByteArray& text) const;

    QString m_organisation;
    QString m_application;
    QString m_path;
    mutable bool m_loaded = false;
    mutable SettingsFile::State m_state = SettingsFile::State::Absent;
    // The file as it was read or last written, parsed; null when it was empty.
    mutable std::unique_ptr<QSettings> m_settings;
    // Values set since, in the order QSettings writes them.
    QMap<QString, QVariant> m_pending;
    // What each read found in the file: a value written back unchanged keeps its stored
    // form (a hand-written 4294967295, an unquoted list) instead of being normalised.
    mutable QHash<QString, QVariant> m_read;
    // The file's own lines, "Group/key" -> line, as it was read or last written.
    mutable QHash<QString, QByteArray> m_lines;
    // Lines of values written back unchanged, put back when the file is written.
    QHash<QString, QByteArray> m_keptLines;
};
