#pragma once
// The user's settings: every value the program keeps in the "Parametres" group of its profile,
// declared once in one table (key, kind, default, how a stored value reads), and the one
// object that holds them while the program runs. Windows are handed that object when they are
// made. Each group of values that something shows (the look, the mask's opacity, what
// "Maximiser" covers, the shortcuts) is one property with one typed change signal that
// carries the new value: whoever shows the group reads it once when made and takes each new
// value from that signal, the same way for every group.
#include "core/colours.h"

#include <QColor>
#include <QKeySequence>
#include <QObject>
#include <QRect>
#include <QString>
#include <array>
#include <optional>

class Profile;

class Settings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Settings::Look look READ look WRITE setLook NOTIFY lookChanged)
    Q_PROPERTY(int maskOpacity READ maskOpacity WRITE setMaskOpacity NOTIFY maskOpacityChanged)
    Q_PROPERTY(bool maximiseAcrossScreens READ maximiseAcrossScreens WRITE setMaximiseAcrossScreens
                   NOTIFY maximiseAcrossScreensChanged)
    Q_PROPERTY(
        Settings::Shortcuts shortcuts READ shortcuts WRITE setShortcuts NOTIFY shortcutsChanged)
public:
    enum Key {
        // The look: read at every paint, edited in the settings dialog.
        MaskColour,
        AxisColour,
        BorderColour,
        BorderThickness,
        LabelFace,
        LabelSize,
        LabelColour,
        LabelBackground,
        // The mask's opening, its edges in panel coordinates (right and bottom exclusive).
        OpeningTop,
        OpeningLeft,
        OpeningBottom,
        OpeningRight,
        // Width of the reference axes' marker bands.
        MarkerWidth,
        // Keyboard shortcuts that work while another program has the focus ("Raccourcis").
        ToggleShownShortcut,
        NextModeShortcut,
        LineDownShortcut,
        LineUpShortcut,
        ColumnRightShortcut,
        ColumnLeftShortcut,
        // How the window shows ("Affichage"): what "Maximiser" covers, the mask's opacity.
        MaximiseAcrossScreens,
        MaskOpacity,
        KeyCount
    };
    // The shortcut keys, in the table's order.
    static constexpr Key kFirstShortcut = ToggleShownShortcut;
    static constexpr Key kLastShortcut = ColumnLeftShortcut;
    // Every action's combination, in the table's order; an empty one for none.
    using Shortcuts = std::array<QKeySequence, kLastShortcut - kFirstShortcut + 1>;
    // How a value is stored and how a stored value reads.
    enum class Kind {
        // Stored as 0x00BBGGRR (red in the lowest byte), or 0xFF000000 for "automatic"; a
        // decimal or "0x" number, a negative one taken as its 32-bit two's complement;
        // anything else: the default. Any other high byte is ignored when the number is read
        // as a colour. Inside the program a colour is a QColor, automatic an invalid one
        // (see core/colours.h).
        Colour,
        // A 32-bit signed number, out-of-range numbers clamped; anything else: the default.
        Integer,
        // Any text; an unquoted text with commas is the text as written.
        Text,
        // One key combination in Qt's portable text ("Ctrl+Alt+PgDown"), or "Aucun" for none
        // (also the form of a default of none); anything else, an empty text included, is the
        // default. A combination that an earlier shortcut already has is set aside: the
        // action takes its own default when no other has that, else none.
        Shortcut,
    };

    struct Declaration {
        Key key;
        const char* group;
        const char* name; // the profile's key name, kept as files have it
        Kind kind;
        qint64 defaultNumber;    // Colour (in its stored form) and Integer
        const char* defaultText; // Text
    };
    // Every stored value, in the order the profile has always listed them.
    static const Declaration& declaration(Key key);

    // The values the profile names, and the look's fields, as one plain value.
    struct Look {
        QColor maskColour;
        QColor axisColour;
        QColor borderColour;
        int borderThickness;
        QString labelFace;
        int labelSize;
        QColor labelColour;
        QColor labelBackground;
        friend bool operator==(const Look&, const Look&) = default;
    };

    explicit Settings(QObject* parent = nullptr); // every value at its default

    // Reads every value from the profile; what is missing or unreadable there is the
    // machine-wide value an administrator set (same names and forms), else the built-in
    // default. Each group whose value this changes tells it, as setting it would.
    void load(Profile& profile);
    // Writes every value the user's file holds and every value that differs from its default: a
    // value the user never changed stays out of the file, so that a later machine-wide change still
    // reaches the user. A value the user did not change stays in the file as it was read.
    bool save(Profile& profile) const;

    // A colour as its stored number reads: opaque, or automatic (an invalid QColor).
    QColor colour(Key key) const;
    int integer(Key key) const;
    QString text(Key key) const;
    // A change to a value of the look tells lookChanged(). A colour that reads the same as the
    // stored number (see sameColour()) is no change: the number stays as it was read.
    void setColour(Key key, const QColor& colour);
    void setInteger(Key key, int value);
    void setText(Key key, const QString& value);

    Look look() const;
    // The look every value's default gives.
    static Look defaultLook();
    // Takes new look values; lookChanged() once when any of them changes.
    void setLook(const Look& look);

    // The mask's opening in panel coordinates. The profile keeps its edges, right and bottom
    // exclusive, and they may be inverted (a negative width or height) or extreme: they are
    // read as stored, except that an exclusive edge of INT_MIN, which no QRect can end on,
    // reads as INT_MIN + 1 (core/geometry.h). The profile's names for its edges do not follow
    // their meaning ("CacheX" holds the top edge); that stays in the table.
    QRect opening() const;
    // An edge that reads as it did keeps the number stored for it; only an edge that moved
    // is replaced.
    void setOpening(const QRect& opening);
    int markerWidth() const { return integer(MarkerWidth); }
    void setMarkerWidth(int width);

    // "Maximiser" covers every monitor's available area instead of the window's monitor's.
    bool maximiseAcrossScreens() const { return integer(MaximiseAcrossScreens) != 0; }
    void setMaximiseAcrossScreens(bool across);
    // The mask's opacity in percent, read into [kMinMaskOpacity, 100].
    static constexpr int kMinMaskOpacity = 10;
    int maskOpacity() const;
    void setMaskOpacity(int percent);

    static bool isShortcut(Key key) { return key >= kFirstShortcut && key <= kLastShortcut; }
    // What a shortcut does, in French, as the settings dialog labels it and the desktop lists
    // it ("Ligne suivante").
    static QString shortcutName(Key key);
    // An empty sequence when the action has no shortcut.
    QKeySequence shortcut(Key key) const;
    // A change tells shortcutsChanged().
    void setShortcut(Key key, const QKeySequence& keys);
    Shortcuts shortcuts() const;
    // Takes every action's combination; shortcutsChanged() once when any of them changes.
    void setShortcuts(const Shortcuts& shortcuts);
    // How a stored shortcut text reads: nothing when it cannot be read (too long, not one
    // key combination, a modifier alone, a key without Ctrl, Alt or Meta other than a
    // function key), an empty sequence for "Aucun".
    static std::optional<QKeySequence> readShortcut(const QString& text);
    // The shortcuts whose stored combination was an earlier shortcut's when the profile was
    // read, in the table's order; one leaves the list when it is given a new combination.
    QList<Key> setAsideShortcuts() const { return m_setAsideShortcuts; }

signals:
    // The look changed: panels rebuild their font and repaint.
    void lookChanged(const Settings::Look& look);
    // A shortcut changed: whoever holds the keys takes the new ones.
    void shortcutsChanged(const Settings::Shortcuts& shortcuts);
    // What "Maximiser" covers changed.
    void maximiseAcrossScreensChanged(bool across);
    // The mask's opacity changed (in percent, as maskOpacity() reads it).
    void maskOpacityChanged(int percent);

private:
    static bool isLook(Key key) { return key <= LabelBackground; }
    void setNumber(Key key, qint64 value);
    // Whether a shortcut other than `key`, among the first `before` ones, has `keys`.
    bool shortcutHeld(const QKeySequence& keys, Key key, int before = KeyCount) const;
    void setAsideDuplicateShortcuts();

    // Whether the value is its default, the one load() found (machine-wide or built in).
    bool isDefault(Key key) const;

    std::array<qint64, KeyCount> m_numbers{};
    std::array<QString, KeyCount> m_texts;
    // The defaults the profile was read with.
    std::array<qint64, KeyCount> m_defaultNumbers{};
    std::array<QString, KeyCount> m_defaultTexts;
    QList<Key> m_setAsideShortcuts;
};
