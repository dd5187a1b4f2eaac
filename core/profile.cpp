#include "core/profile.h"

#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QStringList>
#include <climits>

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

Profile::Profile(const QString& organisation, const QString& application)
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                             organisation, application))
{
    // The user's own file only: never values of the machine-wide files.
    m_settings->setFallbacksEnabled(false);
}

Profile::~Profile() = default;

namespace
{
// Larger profiles are no hand-written ones: their lines are not kept.
constexpr qint64 kMaxKeptProfileBytes = 1 << 20;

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

QVariant Profile::read(const QString& section, const QString& entry) const
{
    if (!m_linesRead) {
        m_linesRead = true;
        QFile file(m_settings->fileName());
        if (file.size() <= kMaxKeptProfileBytes && file.open(QIODevice::ReadOnly)) {
            QList<QByteArray> lines = file.readAll().split('\n');
            forEachValueLine(
                lines, [this](const QString& key, QByteArray& line) { m_lines.insert(key, line); });
        }
    }
    const QString key = section + u'/' + entry;
    QVariant v = m_settings->value(key);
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
    const QString key = section + u'/' + entry;
    const auto it = m_read.constFind(key);
    // Unchanged since it was read: left exactly as written.
    if (it != m_read.cend() && it->isValid() && readsAs(*it, value)) {
        // Should another value make the file be written again, this line is put back as
        // it was (the file's writer would give a list, for one, its own spelling).
        if (const auto line = m_lines.constFind(key); line != m_lines.cend())
            m_keptLines.insert(key, *line);
        return m_settings->status() == QSettings::NoError;
    }
    m_settings->setValue(key, value);
    m_read.remove(key);
    m_keptLines.remove(key);
    return m_settings->status() == QSettings::NoError;
}

void Profile::restoreKeptLines()
{
    if (m_keptLines.isEmpty()) return;
    const QString path = m_settings->fileName();
    QFile file(path);
    if (file.size() > kMaxKeptProfileBytes || !file.open(QIODevice::ReadOnly)) return;
    QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    bool changed = false;
    forEachValueLine(lines, [&](const QString& key, QByteArray& line) {
        const auto kept = m_keptLines.constFind(key);
        if (kept == m_keptLines.cend() || *kept == line) return;
        line = *kept;
        changed = true;
    });
    if (!changed) return;
    const QFileDevice::Permissions permissions = file.permissions();
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return;
    out.write(lines.join('\n'));
    if (out.commit()) QFile::setPermissions(path, permissions);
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
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError) return false;
    restoreKeptLines();
    return true;
}

QString Profile::fileName() const
{
    return m_settings->fileName();
}
