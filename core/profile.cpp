#include "core/profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>
#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<long long> parseProfileNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    int i = 0;
    bool negative = false;
    if (t[i] == u'+' || t[i] == u'-') {
        negative = t[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i + 1 < t.size() && t[i] == u'0' && (t[i + 1] == u'x' || t[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i >= t.size()) return std::nullopt;
    // Accumulate in unsigned 64 bits and refuse anything that does not fit: no overflow.
    unsigned long long value = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        int digit = -1;
        if (c < 128) {
            if (c >= u'0' && c <= u'9')
                digit = c - u'0';
            else if (base == 16 && c >= u'a' && c <= u'f')
                digit = c - u'a' + 10;
            else if (base == 16 && c >= u'A' && c <= u'F')
                digit = c - u'A' + 10;
        }
        if (digit < 0) return std::nullopt;
        if (value > (ULLONG_MAX - unsigned(digit)) / unsigned(base)) return std::nullopt;
        value = value * unsigned(base) + unsigned(digit);
    }
    if (!negative) {
        if (value > (unsigned long long)LLONG_MAX) return std::nullopt;
        return (long long)value;
    }
    if (value > (unsigned long long)LLONG_MAX + 1ull) return std::nullopt;
    return value == (unsigned long long)LLONG_MAX + 1ull ? LLONG_MIN : -(long long)value;
}

namespace
{
std::optional<long long> variantNumber(const QVariant& v)
{
    if (!v.isValid()) return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return v.toLongLong();
    case QMetaType::ULongLong: {
        const unsigned long long u = v.toULongLong();
        if (u > (unsigned long long)LLONG_MAX) return std::nullopt;
        return (long long)u;
    }
    case QMetaType::QString:
        return parseProfileNumber(v.toString());
    default:
        return std::nullopt; // lists, byte arrays, anything else: not a number
    }
}
} // namespace

std::optional<int> profileValueToInt(const QVariant& v)
{
    const auto n = variantNumber(v);
    if (!n) return std::nullopt;
    return int(std::clamp<long long>(*n, INT_MIN, INT_MAX));
}

std::optional<std::uint32_t> profileValueToWord(const QVariant& v)
{
    const auto n = variantNumber(v);
    if (!n || *n < INT_MIN || *n > (long long)UINT_MAX) return std::nullopt;
    return std::uint32_t(*n);
}

namespace
{
bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A private file of QSettings' own holding `text`, for QSettings to read or write: the only
// files QSettings ever opens are these. In the user's runtime folder when there is a private
// one, which the session clears: a copy killed while it writes leaves nothing for long.
std::unique_ptr<QTemporaryFile> scratchFile(const QByteArray& text)
{
    QStringList folders;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    struct stat st;
    if (QDir::isAbsolutePath(runtime) &&
        ::lstat(QFile::encodeName(runtime).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
        st.st_uid == ::geteuid() && (st.st_mode & 077) == 0)
        folders << runtime;
    folders << QDir::tempPath();
    for (const QString& folder : folders) {
        auto file =
            std::make_unique<QTemporaryFile>(folder + QStringLiteral("/tavrel-XXXXXX.conf"));
        if (!file->open()) continue;
        if (file->write(text) == text.size() && file->flush()) return file;
    }
    return nullptr;
}

// `text` parsed as QSettings reads a file; null when it could not be.
std::unique_ptr<QSettings> parseSettings(const QByteArray& text)
{
    const std::unique_ptr<QTemporaryFile> file = scratchFile(text);
    if (!file) return nullptr;
    // QSettings reads its file when made and works from memory afterwards.
    // A damaged line is a format error, but QSettings still gives what it could read.
    auto settings = std::make_unique<QSettings>(file->fileName(), QSettings::IniFormat);
    if (settings->status() == QSettings::AccessError) return nullptr;
    return settings;
}

// `text` with `changes` set, in the form QSettings writes.
std::optional<QByteArray> settingsTextWith(const QByteArray& text,
                                           const QMap<QString, QVariant>& changes)
{
    const std::unique_ptr<QTemporaryFile> file = scratchFile(text);
    if (!file) return std::nullopt;
    {
        QSettings settings(file->fileName(), QSettings::IniFormat);
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            settings.setValue(it.key(), it.value());
        settings.sync();
        if (settings.status() == QSettings::AccessError) return std::nullopt;
    }
    // QSettings replaced the file under that name.
    QFile written(file->fileName());
    if (!written.open(QIODevice::ReadOnly)) return std::nullopt;
    return written.readAll();
}

// Replaces the file at `path` by `text` at once: written beside it, flushed to the disk, then
// renamed over it. Only a regular file, or nothing, is ever replaced.
bool replaceSettingsFile(const QString& path, const QByteArray& text)
{
    const SettingsFile now = readSettingsFile(path);
    if (now.state == SettingsFile::State::Unusable) return false;
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) return false;
    const bool existed = now.state == SettingsFile::State::Regular;
    const QFileDevice::Permissions permissions =
        existed ? info.permissions() : QFile::Permissions();
    QSaveFile out(path);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly)) return false;
    if (out.write(text) != text.size() || !out.commit()) return false;
    if (existed) QFile::setPermissions(path, permissions);
    // The rename itself reaches the disk with the folder.
    const int folder =
        ::open(QFile::encodeName(QFileInfo(out.fileName()).absolutePath()).constData(),
               O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}
} // namespace

SettingsFile readSettingsFile(const QString& path)
{
    using State = SettingsFile::State;
    const QByteArray name = QFile::encodeName(path);
    struct stat link;
    if (::lstat(name.constData(), &link) != 0)
        return {errno == ENOENT ? State::Absent : State::Unusable, {}};
    // Looked at before it is opened: a FIFO or a device is never opened at all.
    struct stat target;
    if (::stat(name.constData(), &target) != 0 || !S_ISREG(target.st_mode) ||
        target.st_size > SettingsFile::kMaxSettingsFileBytes)
        return {State::Unusable, {}};
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {State::Unusable, {}};
    // What was opened is what was looked at, and no more than the bound is read of it even
    // if it grows meanwhile.
    struct stat opened;
    SettingsFile file{State::Regular, {}};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || !sameFile(opened, target)) {
        file.state = State::Unusable;
    } else {
        char buffer[16384];
        while (true) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 || file.bytes.size() + n > SettingsFile::kMaxSettingsFileBytes) {
                file = {State::Unusable, {}};
                break;
            }
            if (n == 0) break;
            file.bytes.append(buffer, n);
        }
    }
    ::close(fd);
    return file;
}

QString userSettingsPath(const QString& organisation, const QString& application)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
           organisation + u'/' + application + QStringLiteral(".conf");
}

QVariant readMachineValue(const QString& organisation, const QString& application,
                          const QString& key)
{
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    if (!folders.isEmpty()) folders.removeFirst(); // the user's own
    QStringList files;
    for (const QString& folder : std::as_const(folders))
        files << folder + u'/' + organisation + u'/' + application + QStringLiteral(".conf");
    for (const QString& folder : std::as_const(folders))
        files << folder + u'/' + organisation + QStringLiteral(".conf");
    for (const QString& path : std::as_const(files)) {
        const SettingsFile file = readSettingsFile(path);
        if (file.state != SettingsFile::State::Regular) continue;
        const std::unique_ptr<QSettings> settings = parseSettings(file.bytes);
        if (settings && settings->contains(key)) return settings->value(key);
    }
    return QVariant();
}

Profile::Profile(const QString& organisation, const QString& application)
    : m_organisation(organisation), m_application(application),
      m_path(userSettingsPath(organisation, application))
{
}

bool Profile::contains(const QString& section, const QString& entry) const
{
    load();
    const QString key = section + u'/' + entry;
    return m_pending.contains(key) || (m_settings && m_settings->contains(key));
}

QVariant Profile::machineValue(const QString& section, const QString& entry) const
{
    return readMachineValue(m_organisation, m_application, section + u'/' + entry);
}

Profile::~Profile() = default;

namespace
{
// Calls `each(key, line)` for every "key=value" line of a profile's text, the key as
// "Group/key"; `line` may be replaced.
template <class F> void forEachValueLine(QList<QByteArray>& lines, F each)
{
    QByteArray group;
    for (QByteArray& line : lines) {
        const QByteArray t = line.trimmed();
        if (t.startsWith('[')) {
            const int end = t.indexOf(']');
            group = end > 0 ? t.mid(1, end - 1) : QByteArray();
            continue;
        }
        const int eq = line.indexOf('=');
        if (eq <= 0 || group.isEmpty()) continue;
        each(QString::fromUtf8(group + '/' + line.left(eq).trimmed()), line);
    }
}
} // namespace

QHash<QString, QByteArray> Profile::valueLines(const QByteArray& text)
{
    QHash<QString, QByteArray> found;
    QList<QByteArray> lines = text.split('\n');
    forEachValueLine(lines,
                     [&found](const QString& key, QByteArray& line) { found.insert(key, line); });
    return found;
}

void Profile::load() const
{
    if (m_loaded) return;
    m_loaded = true;
    const SettingsFile file = readSettingsFile(m_path);
    m_state = file.state;
    if (file.bytes.isEmpty()) return;
    m_settings = parseSettings(file.bytes);
    m_lines = valueLines(file.bytes);
}

QVariant Profile::value(const QString& key) const
{
    load();
    if (const auto it = m_pending.constFind(key); it != m_pending.cend()) return *it;
    return m_settings ? m_settings->value(key) : QVariant();
}

bool Profile::setValue(const QString& key, const QVariant& value)
{
    load();
    if (m_state == SettingsFile::State::Unusable) return false;
    m_pending.insert(key, value);
    return true;
}

QVariant Profile::read(const QString& section, const QString& entry) const
{
    const QString key = section + u'/' + entry;
    QVariant v = value(key);
    m_read.insert(key, v);
    return v;
}

std::optional<QString> profileValueToText(const QVariant& v)
{
    if (!v.isValid()) return std::nullopt;
    // An unquoted text with commas comes back as a list: it is still the user's text.
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QStringLiteral(", "));
    if (!v.canConvert<QString>()) return std::nullopt;
    return v.toString();
}

namespace
{

bool intReadsAs(const QVariant& stored, const QVariant& value)
{
    return profileValueToInt(stored) == value.toInt();
}
bool wordReadsAs(const QVariant& stored, const QVariant& value)
{
    return profileValueToWord(stored) == std::uint32_t(value.toULongLong());
}
bool textReadsAs(const QVariant& stored, const QVariant& value)
{
    return profileValueToText(stored) == value.toString();
}
} // namespace

bool Profile::write(const QString& section, const QString& entry, const QVariant& value,
                    bool (*readsAs)(const QVariant&, const QVariant&))
{
    load();
    if (m_state == SettingsFile::State::Unusable) return false;
    const QString key = section + u'/' + entry;
    const auto it = m_read.constFind(key);
    // Unchanged since it was read: left exactly as written.
    if (it != m_read.cend() && it->isValid() && readsAs(*it, value)) {
        // Should another value make the file be written again, this line is put back as
        // it was (the file's writer would give a list, for one, its own spelling).
        if (const auto line = m_lines.constFind(key); line != m_lines.cend())
            m_keptLines.insert(key, *line);
        return true;
    }
    m_pending.insert(key, value);
    m_read.remove(key);
    m_keptLines.remove(key);
    return true;
}

QByteArray Profile::withKeptLines(const QByteArray& text) const
{
    if (m_keptLines.isEmpty()) return text;
    QList<QByteArray> lines = text.split('\n');
    forEachValueLine(lines, [this](const QString& key, QByteArray& line) {
        if (const auto kept = m_keptLines.constFind(key); kept != m_keptLines.cend()) line = *kept;
    });
    return lines.join('\n');
}

int Profile::readInt(const QString& section, const QString& entry, int def) const
{
    return profileValueToInt(read(section, entry)).value_or(def);
}

std::uint32_t Profile::readWord(const QString& section, const QString& entry,
                                std::uint32_t def) const
{
    return profileValueToWord(read(section, entry)).value_or(def);
}

QString Profile::readText(const QString& section, const QString& entry, const QString& def) const
{
    return profileValueToText(read(section, entry)).value_or(def);
}

bool Profile::writeInt(const QString& section, const QString& entry, int value)
{
    return write(section, entry, value, intReadsAs);
}

bool Profile::writeWord(const QString& section, const QString& entry, std::uint32_t value)
{
    return write(section, entry, qulonglong(value), wordReadsAs);
}

bool Profile::writeText(const QString& section, const QString& entry, const QString& value)
{
    return write(section, entry, value, textReadsAs);
}

bool Profile::sync()
{
    load();
    if (m_state == SettingsFile::State::Unusable) return false;
    if (m_pending.isEmpty()) return true;
    // Written over the file as it is now: values others wrote meanwhile are kept, as
    // QSettings keeps them.
    const SettingsFile now = readSettingsFile(m_path);
    if (now.state == SettingsFile::State::Unusable) return false;
    const std::optional<QByteArray> text = settingsTextWith(now.bytes, m_pending);
    if (!text) return false;
    const QByteArray bytes = withKeptLines(*text);
    if (!replaceSettingsFile(m_path, bytes)) return false;
    m_state = SettingsFile::State::Regular;
    m_settings = parseSettings(bytes);
    m_lines = valueLines(bytes);
    // What was written is what the file holds from now on.
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
        m_read.insert(it.key(), m_settings ? m_settings->value(it.key()) : QVariant());
    m_pending.clear();
    return true;
}
