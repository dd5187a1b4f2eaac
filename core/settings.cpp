/*
 * Keeps each stored value in its raw form, a number or a text, in arrays indexed by key, and turns
 * it into a colour, a clamped percentage or a key sequence when asked. One table gives each key
 * its group, name, kind and built-in default, and load() and save() choose by kind how to read and
 * write it. load() also records the defaults in force, which save() needs to tell what the user
 * has set. A setter that changes nothing leaves the raw form alone; one that does stores the new
 * value first and then emits the group's signal, if the group has one.
 */
#include "core/settings.h"

#include "core/geometry.h"
#include "core/profile.h"

#include <QCoreApplication>
#include <algorithm>

namespace
{
using K = Settings::Key;
using Kind = Settings::Kind;

// clang-format off
constexpr std::array<Settings::Declaration, Settings::KeyCount> kDeclarations = {{
    {K::MaskColour,      "Parametres", "FondCouleur",       Kind::Colour,  0x00FF0000, nullptr},
    {K::AxisColour,      "Parametres", "AxeCouleur",        Kind::Colour,  0x00000000, nullptr},
    {K::BorderColour,    "Parametres", "BordureCouleur",    Kind::Colour,  0x000000FF, nullptr},
    {K::BorderThickness, "Parametres", "BordureEpaisseur",  Kind::Integer, 5,          nullptr},
    {K::LabelFace,       "Parametres", "CaracteresPolice",  Kind::Text,    0,          "Calibri"},
    {K::LabelSize,       "Parametres", "CaracteresTaille",  Kind::Integer, 20,         nullptr},
    {K::LabelColour,     "Parametres", "CaracteresCouleur", Kind::Colour,  0x00000000, nullptr},
    {K::LabelBackground, "Parametres", "CaracteresFond",    Kind::Colour,  0x00FFFFFF, nullptr},
    // The opening's edges under names that do not follow their meaning.
    {K::OpeningTop,      "Parametres", "CacheX",            Kind::Integer, 10,         nullptr},
    {K::OpeningLeft,     "Parametres", "CacheY",            Kind::Integer, 10,         nullptr},
    {K::OpeningBottom,   "Parametres", "CacheCX",           Kind::Integer, 50,         nullptr},
    {K::OpeningRight,    "Parametres", "CacheCY",           Kind::Integer, 50,         nullptr},
    {K::MarkerWidth,     "Parametres", "ReperesLargeur",    Kind::Integer, 55,         nullptr},
    {K::ToggleShownShortcut, "Raccourcis", "MasquerAfficher",   Kind::Shortcut, 0, "Ctrl+Alt+H"},
    {K::NextModeShortcut,    "Raccourcis", "ModeSuivant",       Kind::Shortcut, 0, "Ctrl+Alt+M"},
    {K::LineDownShortcut,    "Raccourcis", "LigneSuivante",     Kind::Shortcut, 0, "Ctrl+Alt+PgDown"},
    {K::LineUpShortcut,      "Raccourcis", "LignePrecedente",   Kind::Shortcut, 0, "Ctrl+Alt+PgUp"},
    // Common desktops already take Ctrl+Alt+arrows for their workspaces: no default.
    {K::ColumnRightShortcut, "Raccourcis", "ColonneSuivante",   Kind::Shortcut, 0, "Aucun"},
    {K::ColumnLeftShortcut,  "Raccourcis", "ColonnePrecedente", Kind::Shortcut, 0, "Aucun"},
    {K::MaximiseAcrossScreens, "Affichage", "AgrandirTousEcrans", Kind::Integer, 0, nullptr},
    {K::MaskOpacity,           "Affichage", "CacheOpacite",       Kind::Integer, 100, nullptr},
}};
// clang-format on

constexpr bool declaredInOrder()
{
    // The value arrays and declaration() are indexed by key, so a row out of place would give a
    // key another's name and kind. A missing row fails too: it leaves a zeroed entry at the end,
    // whose key is 0.
    for (int i = 0; i < Settings::KeyCount; ++i)
        if (kDeclarations[std::size_t(i)].key != i) return false;
    return true;
}
static_assert(declaredInOrder(), "the table lists every key once, in the enumeration's order");

// The profile's colour numbers: 0x00BBGGRR, red in the lowest byte, and the automatic marker.
// Only here do colours take that form.
constexpr quint32 kStoredAutomatic = 0xFF000000u;

QColor colourFromStored(quint32 number)
{
    // This must come before the bytes are split: they are all zero here, and automatic would read
    // as black.
    if (number == kStoredAutomatic) return kAutomaticColour;
    // Any other high byte is ignored.
    return QColor(int(number & 0xFFu), int((number >> 8) & 0xFFu), int((number >> 16) & 0xFFu));
}

quint32 storedFromColour(const QColor& colour)
{
    // An automatic colour is an invalid QColor, whose components would be stored as plain black.
    if (isAutomatic(colour)) return kStoredAutomatic;
    const QRgb rgb = colour.rgb();
    // Blue, QColor(0, 0, 255), becomes 0x00FF0000 and red becomes 0x000000FF. The alpha is
    // dropped.
    return quint32(qRed(rgb)) | (quint32(qGreen(rgb)) << 8) | (quint32(qBlue(rgb)) << 16);
}
} // namespace

const Settings::Declaration& Settings::declaration(Key key)
{
    return kDeclarations[std::size_t(key)];
}

Settings::Settings(QObject* parent) : QObject(parent)
{
    for (const Declaration& d : kDeclarations) {
        m_numbers[std::size_t(d.key)] = d.defaultNumber;
        if (d.defaultText) m_texts[std::size_t(d.key)] = QString::fromUtf8(d.defaultText);
    }
    // Until load() runs, the built-in values are the defaults that isDefault() compares with.
    m_defaultNumbers = m_numbers;
    m_defaultTexts = m_texts;
}

// Each value is settled in layers: the built-in default, the machine-wide value over it, the
// user's over both. The signals wait until the whole table is read, so a receiver that asks for
// other values finds the new ones as well.
void Settings::load(Profile& p)
{
    // What shows a group hears of a value the profile changed, as of any other change.
    const Look lookBefore = look();
    const int opacityBefore = maskOpacity();
    const bool acrossBefore = maximiseAcrossScreens();
    const Shortcuts shortcutsBefore = shortcuts();
    for (const Declaration& d : kDeclarations) {
        const QString group = QString::fromLatin1(d.group), name = QString::fromLatin1(d.name);
        const auto i = std::size_t(d.key);
        // The administrator's value, read as the user's would be, stands in for the built-in
        // default; one that does not read is no default.
        const QVariant machine = p.machineValue(group, name);
        qint64 number = d.defaultNumber;
        QString text = d.defaultText ? QString::fromUtf8(d.defaultText) : QString();
        switch (d.kind) {
        case Kind::Colour:
            number = profileValueToWord(machine).value_or(quint32(number));
            // With 0x00FF0000 built in, 0x0000FF00 set machine-wide and nothing from the user,
            // both the value and its default become 0x0000FF00, and save() leaves it out of the
            // user's file.
            m_numbers[i] = p.readWord(group, name, quint32(number));
            break;
        case Kind::Integer:
            number = profileValueToInt(machine).value_or(int(number));
            m_numbers[i] = p.readInt(group, name, int(number));
            break;
        case Kind::Text:
            text = profileValueToText(machine).value_or(text);
            m_texts[i] = p.readText(group, name, text);
            break;
        case Kind::Shortcut: {
            // "Aucun" reads as an empty sequence, which still counts as read: an administrator can
            // make "no shortcut" the default.
            if (const auto stored = profileValueToText(machine);
                stored && !stored->isEmpty() && readShortcut(*stored))
                text = *stored;
            // Kept as written when it reads, so that an unchanged value is written back as is.
            const QString stored = p.readText(group, name, QString());
            // The empty fallback above stands for a missing entry, so a missing, an empty and an
            // unreadable text all end at the default.
            m_texts[i] = !stored.isEmpty() && readShortcut(stored) ? stored : text;
            break;
        }
        }
        m_defaultNumbers[i] = number;
        m_defaultTexts[i] = text;
    }
    // Duplicates can be judged only once every shortcut is read, and must be settled before the
    // comparisons below, as this may change the texts again.
    setAsideDuplicateShortcuts();
    if (look() != lookBefore) emit lookChanged(look());
    if (maskOpacity() != opacityBefore) emit maskOpacityChanged(maskOpacity());
    if (maximiseAcrossScreens() != acrossBefore)
        emit maximiseAcrossScreensChanged(maximiseAcrossScreens());
    if (shortcuts() != shortcutsBefore) emit shortcutsChanged(shortcuts());
}

bool Settings::isDefault(Key key) const
{
    const auto i = std::size_t(key);
    switch (declaration(key).kind) {
    case Kind::Colour:
    case Kind::Integer:
        return m_numbers[i] == m_defaultNumbers[i];
    case Kind::Text:
        return m_texts[i] == m_defaultTexts[i];
    case Kind::Shortcut:
        // Compared as combinations and not as texts: "ctrl+alt+h" in the file is still the default
        // "Ctrl+Alt+H".
        return readShortcut(m_texts[i]) == readShortcut(m_defaultTexts[i]);
    }
    return false;
}

bool Settings::save(Profile& p) const
{
    bool ok = true;
    for (const Declaration& d : kDeclarations) {
        const QString group = QString::fromLatin1(d.group), name = QString::fromLatin1(d.name);
        const auto i = std::size_t(d.key);
        // An entry already in the file is written even at its default. If the user goes back from
        // 30 to a default of 20, skipping it would leave 30 there for the next load().
        if (isDefault(d.key) && !p.contains(group, name)) continue;
        switch (d.kind) {
        case Kind::Colour:
            // The result is only gathered, so one failed write does not keep the later values from
            // being written.
            ok &= p.writeWord(group, name, quint32(m_numbers[i]));
            break;
        case Kind::Integer:
            ok &= p.writeInt(group, name, int(m_numbers[i]));
            break;
        case Kind::Text:
        case Kind::Shortcut:
            ok &= p.writeText(group, name, m_texts[i]);
            break;
        }
    }
    // sync() stands first so that it runs even when a write has failed.
    return p.sync() && ok; // failures are not reported to the user
}

QColor Settings::colour(Key key) const
{
    Q_ASSERT(declaration(key).kind == Kind::Colour);
    return colourFromStored(quint32(m_numbers[std::size_t(key)]));
}

int Settings::integer(Key key) const
{
    // Q_ASSERT does nothing in builds with QT_NO_DEBUG, so the caller must match the key to the
    // kind: a text key would give its unused number here, 0.
    Q_ASSERT(declaration(key).kind == Kind::Integer);
    return int(m_numbers[std::size_t(key)]);
}

QString Settings::text(Key key) const
{
    Q_ASSERT(declaration(key).kind == Kind::Text);
    return m_texts[std::size_t(key)];
}

// Outside the constructor and load(), every change to a number goes through here. Equality is
// judged on the raw number, so a setter whose value can read the same from several numbers
// compares the readings first. The opening's edges and the marker width change without any signal.
void Settings::setNumber(Key key, qint64 value)
{
    qint64& stored = m_numbers[std::size_t(key)];
    if (stored == value) return;
    stored = value;
    // isLook() compares with LabelBackground, so a look key placed after it in the enumeration
    // would change without a notice.
    if (isLook(key)) emit lookChanged(look());
    if (key == MaximiseAcrossScreens) emit maximiseAcrossScreensChanged(maximiseAcrossScreens());
    if (key == MaskOpacity) emit maskOpacityChanged(maskOpacity());
}

void Settings::setMaximiseAcrossScreens(bool across)
{
    // Compared as yes or no: a stored 5 already reads as true and stays 5 when true is set again.
    if (across != maximiseAcrossScreens()) setNumber(MaximiseAcrossScreens, across ? 1 : 0);
}

int Settings::maskOpacity() const
{
    // Only the reading is clamped. A stored 3 reads as 10, but stays 3 in the array and is what
    // save() would write.
    return std::clamp(integer(MaskOpacity), kMinMaskOpacity, 100);
}

void Settings::setMaskOpacity(int percent)
{
    const int p = std::clamp(percent, kMinMaskOpacity, 100);
    // A request for 150 is stored as 100. Setting 10 over a stored 3 changes nothing, because 3
    // already reads as 10.
    if (p != maskOpacity()) setNumber(MaskOpacity, p);
}

void Settings::setColour(Key key, const QColor& colour)
{
    Q_ASSERT(declaration(key).kind == Kind::Colour);
    // The number read keeps its own form (a high byte the colour ignores) while the colour
    // stays the same.
    if (sameColour(colour, this->colour(key))) return;
    setNumber(key, storedFromColour(colour));
}

void Settings::setInteger(Key key, int value)
{
    Q_ASSERT(declaration(key).kind == Kind::Integer);
    setNumber(key, value);
}

void Settings::setText(Key key, const QString& value)
{
    Q_ASSERT(declaration(key).kind == Kind::Text);
    QString& stored = m_texts[std::size_t(key)];
    if (stored == value) return;
    stored = value;
    if (isLook(key)) emit lookChanged(look());
}

Settings::Look Settings::defaultLook()
{
    // A fresh object that has loaded no profile supplies the look, so these are the built-in
    // defaults and not the machine-wide ones.
    return Settings().look();
}

Settings::Look Settings::look() const
{
    // The values are matched to Look's fields by position alone; two colours swapped here would
    // still compile.
    return Look{colour(MaskColour),       colour(AxisColour),     colour(BorderColour),
                integer(BorderThickness), text(LabelFace),        integer(LabelSize),
                colour(LabelColour),      colour(LabelBackground)};
}

void Settings::setLook(const Look& l)
{
    // The setters' own signals are blocked below, so copies taken beforehand are what shows
    // whether anything changed.
    const auto numbers = m_numbers;
    const auto texts = m_texts;
    {
        // One notice for the whole look, however many of its values changed.
        const QSignalBlocker quiet(this);
        setColour(MaskColour, l.maskColour);
        setColour(AxisColour, l.axisColour);
        setColour(BorderColour, l.borderColour);
        setInteger(BorderThickness, l.borderThickness);
        setText(LabelFace, l.labelFace);
        setInteger(LabelSize, l.labelSize);
        setColour(LabelColour, l.labelColour);
        setColour(LabelBackground, l.labelBackground);
    }
    // This has to follow the block: while the blocker lives, this signal would be swallowed too.
    if (m_numbers != numbers || m_texts != texts) emit lookChanged(look());
}

QRect Settings::opening() const
{
    return geometry::fromEdges(integer(OpeningLeft), integer(OpeningTop), integer(OpeningRight),
                               integer(OpeningBottom));
}

void Settings::setOpening(const QRect& r)
{
    // Edges are compared as the rectangle reads them, with right() and bottom() inclusive, but
    // stored exclusive. The defaults 10 and 50 give a last column of 49; a rectangle whose last
    // column is 59 stores 60 as its right edge and leaves the other unchanged edges alone.
    const QRect now = opening();
    if (r.left() != now.left()) setNumber(OpeningLeft, r.left());
    if (r.top() != now.top()) setNumber(OpeningTop, r.top());
    // A last column or row of INT_MAX has no exclusive edge in an int: held at INT_MAX.
    if (r.right() != now.right())
        setNumber(OpeningRight, geometry::saturate(geometry::rightEdge(r)));
    if (r.bottom() != now.bottom())
        setNumber(OpeningBottom, geometry::saturate(geometry::bottomEdge(r)));
}

namespace
{
// Having no shortcut needs a text of its own, because load() takes an empty one for the default.
const QString kNoShortcut = QStringLiteral("Aucun");
// Far beyond the longest combination's name ("Ctrl+Alt+Shift+Meta+MediaPrevious").
constexpr qsizetype kLongestShortcutText = 64;
} // namespace

// The result has three cases: nothing for a text that does not read, an empty sequence for a
// deliberate "none", and otherwise exactly one combination. Callers must test the optional itself,
// since an empty sequence is a valid answer.
std::optional<QKeySequence> Settings::readShortcut(const QString& text)
{
    if (text.size() > kLongestShortcutText) return std::nullopt;
    const QString t = text.trimmed();
    if (t.compare(kNoShortcut, Qt::CaseInsensitive) == 0) return QKeySequence();
    const QKeySequence keys = QKeySequence::fromString(t, QKeySequence::PortableText);
    // QKeySequence can hold several strokes: "Ctrl+K, Ctrl+C" has a count of 2 and is refused.
    if (keys.count() != 1) return std::nullopt;
    switch (keys[0].key()) {
    case Qt::Key_unknown:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
        return std::nullopt;
    default:
        break;
    }
    // Alone, a key would be taken from every program's typing; the function keys are free.
    const Qt::KeyboardModifiers held = keys[0].keyboardModifiers();
    // F5 alone passes and so does Ctrl+A, but Shift+A is refused, since Shift is not among the
    // modifiers asked for below.
    const bool functionKey = keys[0].key() >= Qt::Key_F1 && keys[0].key() <= Qt::Key_F35;
    if (!functionKey && !(held & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return std::nullopt;
    // Qt reads some malformed texts as a key all the same: only a text that names the
    // combination it reads as counts.
    if (keys.toString(QKeySequence::PortableText).compare(t, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return keys;
}

QString Settings::shortcutName(Key key)
{
    switch (key) {
    case ToggleShownShortcut:
        return QCoreApplication::translate("Settings", "Masquer / afficher");
    case NextModeShortcut:
        return QCoreApplication::translate("Settings", "Mode suivant");
    case LineDownShortcut:
        return QCoreApplication::translate("Settings", "Ligne suivante");
    case LineUpShortcut:
        return QCoreApplication::translate("Settings", "Ligne précédente");
    case ColumnRightShortcut:
        return QCoreApplication::translate("Settings", "Colonne suivante");
    case ColumnLeftShortcut:
        return QCoreApplication::translate("Settings", "Colonne précédente");
    default:
        // Keys that are not shortcuts have no name.
        return QString();
    }
}

QKeySequence Settings::shortcut(Key key) const
{
    Q_ASSERT(declaration(key).kind == Kind::Shortcut);
    const QString& t = m_texts[std::size_t(key)];
    // "Aucun" and a text that does not read both come out as the empty sequence.
    return t.isEmpty() ? QKeySequence() : readShortcut(t).value_or(QKeySequence());
}

void Settings::setShortcut(Key key, const QKeySequence& keys)
{
    Q_ASSERT(declaration(key).kind == Kind::Shortcut);
    // The same combination again keeps the text as it was written, and a key set aside at load
    // stays in that list.
    if (shortcut(key) == keys) return;
    m_texts[std::size_t(key)] =
        keys.isEmpty() ? kNoShortcut : keys.toString(QKeySequence::PortableText);
    // The action now has a combination chosen for it, so it no longer counts as set aside.
    m_setAsideShortcuts.removeOne(key);
    emit shortcutsChanged(shortcuts());
}

Settings::Shortcuts Settings::shortcuts() const
{
    Shortcuts all;
    // Position i stands for the key kFirstShortcut + i: 0 is ToggleShownShortcut and 5 is
    // ColumnLeftShortcut. setShortcuts() relies on the same mapping.
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = shortcut(Key(kFirstShortcut + int(i)));
    return all;
}

void Settings::setShortcuts(const Shortcuts& all)
{
    // setShortcut() rewrites a text only when its combination differs, so comparing the texts
    // afterwards finds real changes and not mere differences of spelling.
    const auto texts = m_texts;
    {
        // One notice for them all, however many changed.
        const QSignalBlocker quiet(this);
        for (std::size_t i = 0; i < all.size(); ++i)
            setShortcut(Key(kFirstShortcut + int(i)), all[i]);
    }
    if (m_texts != texts) emit shortcutsChanged(shortcuts());
}

bool Settings::shortcutHeld(const QKeySequence& keys, Key key, int before) const
{
    // `before` is a key's value and not a count: passing k looks only at the shortcuts ahead of k,
    // while the default, KeyCount, takes in all of them.
    for (int k = kFirstShortcut; k <= kLastShortcut && k < before; ++k)
        if (k != key && shortcut(Key(k)) == keys) return true;
    return false;
}

void Settings::setAsideDuplicateShortcuts()
{
    // Two actions on one combination: the grab would serve only one of them, and the
    // settings dialog could not tell which.
    m_setAsideShortcuts.clear();
    // Going upwards lets the earlier shortcut keep its combination. If both ToggleShownShortcut
    // and NextModeShortcut read "Ctrl+Alt+H", the second falls back to "Ctrl+Alt+M", or to "Aucun"
    // when another shortcut has that.
    for (int k = kFirstShortcut; k <= kLastShortcut; ++k) {
        const auto key = Key(k);
        const QKeySequence keys = shortcut(key);
        // Actions without a shortcut share the empty sequence, which is no clash.
        if (keys.isEmpty() || !shortcutHeld(keys, key, k)) continue;
        // The fallback is the built-in default from the table, not a machine-wide one.
        const QString own = QString::fromUtf8(declaration(key).defaultText);
        const QKeySequence ownKeys = readShortcut(own).value_or(QKeySequence());
        // The default is checked against every other shortcut, later ones included, so the
        // fallback does not take a combination that a later action was given in the profile.
        m_texts[std::size_t(key)] =
            !ownKeys.isEmpty() && !shortcutHeld(ownKeys, key) ? own : kNoShortcut;
        m_setAsideShortcuts.append(key);
    }
}

void Settings::setMarkerWidth(int width)
{
    // Stored as given, with no range applied and no signal sent.
    setNumber(MarkerWidth, width);
}
