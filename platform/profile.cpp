/*
 * Reads and writes integers, 32-bit unsigned values and texts in the user's settings through one
 * owned QSettings, under keys of the form section/entry. A getter fetches a QVariant through
 * read() and converts it, and the caller's default replaces a missing entry or one that does not
 * convert. Numbers may be stored as real integers or as text, so both number getters go through
 * variantNumber(), which hands text to ParseProfileNumber(). The writers store the value and
 * report the QSettings status, and Sync() forces the exchange with storage.
 */
#include "platform/profile.h"

#include <QSettings>
#include <QStringList>
#include <climits>

// Takes an optional sign, an optional 0x prefix, then digits up to the very end: "-0x10" gives
// -16, while "12a", "+" and "0x" give nothing.
std::optional<long long> ParseProfileNumber(const QString& text)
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
            if (c >= u'0' && c <= u'9') digit = c - u'0';
            else if (base == 16 && c >= u'a' && c <= u'f') digit = c - u'a' + 10;
            else if (base == 16 && c >= u'A' && c <= u'F') digit = c - u'A' + 10;
        }
        if (digit < 0) return std::nullopt;
        // Tested before multiplying, since an unsigned wrap would go unnoticed. In base 10 with
        // value 1844674407370955161, the digit 5 still fits and 6 is refused.
        if (value > (ULLONG_MAX - unsigned(digit)) / unsigned(base)) return std::nullopt;
        value = value * unsigned(base) + unsigned(digit);
    }
    if (!negative) {
        if (value > (unsigned long long)LLONG_MAX) return std::nullopt;
        return (long long)value;
    }
    if (value > (unsigned long long)LLONG_MAX + 1ull) return std::nullopt;
    // The magnitude 2^63 has no positive long long, so it cannot be converted and then negated; it
    // maps straight to LLONG_MIN.
    return value == (unsigned long long)LLONG_MAX + 1ull ? LLONG_MIN : -(long long)value;
}

namespace {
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
        return ParseProfileNumber(v.toString());
    default:
        return std::nullopt; // lists, byte arrays, anything else: not a number
    }
}
} // namespace

// Out-of-range numbers are clamped, not refused: "5000000000" reads as 2147483647.
std::optional<int> ProfileValueToInt(const QVariant& v)
{
    const auto n = variantNumber(v);
    if (!n) return std::nullopt;
    return int(std::clamp<long long>(*n, INT_MIN, INT_MAX));
}

std::optional<std::uint32_t> ProfileValueToDword(const QVariant& v)
{
    const auto n = variantNumber(v);
    // Unlike the int reading, this one refuses what does not fit. Negative values down to INT_MIN
    // pass and wrap to their 32-bit pattern: -1 becomes 4294967295.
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

// A missing key gives an invalid QVariant, which the getters turn into their default.
QVariant Profile::read(const QString& section, const QString& entry) const
{
    return m_settings->value(section + u'/' + entry);
}

int Profile::GetProfileInt(const QString& section, const QString& entry, int def) const
{
    return ProfileValueToInt(read(section, entry)).value_or(def);
}

std::uint32_t Profile::GetProfileDword(const QString& section, const QString& entry,
                                       std::uint32_t def) const
{
    return ProfileValueToDword(read(section, entry)).value_or(def);
}

QString Profile::GetProfileString(const QString& section, const QString& entry,
                                  const QString& def) const
{
    const QVariant v = read(section, entry);
    if (!v.isValid()) return def;
    // An unquoted text with commas comes back as a list: it is still the user's text.
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QStringLiteral(", "));
    if (!v.canConvert<QString>()) return def;
    return v.toString();
}

bool Profile::WriteProfileInt(const QString& section, const QString& entry, int value)
{
    m_settings->setValue(section + u'/' + entry, value);
    // status() keeps the first error met, so an earlier failure also makes this false.
    return m_settings->status() == QSettings::NoError;
}

bool Profile::WriteProfileDword(const QString& section, const QString& entry, std::uint32_t value)
{
    // Widened to an unsigned 64-bit value, so 4294967295 is stored as a positive number and
    // variantNumber() can read it back.
    m_settings->setValue(section + u'/' + entry, qulonglong(value));
    return m_settings->status() == QSettings::NoError;
}

bool Profile::WriteProfileString(const QString& section, const QString& entry,
                                 const QString& value)
{
    m_settings->setValue(section + u'/' + entry, value);
    return m_settings->status() == QSettings::NoError;
}

bool Profile::Sync()
{
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

QString Profile::fileName() const { return m_settings->fileName(); }
