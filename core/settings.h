#pragma once
// The user's settings: every value the program keeps in the "Parametres" group of its profile,
// declared once in one table (key, kind, default, how a stored value reads), and the one
// object that holds them while the program runs. Windows are handed that object when they are
// made; they read it through typed accessors and hear of changes through its signals.
#include "core/colours.h"
#include "core/rect.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <array>

class Profile;

class Settings : public QObject
{
    Q_OBJECT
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
        KeyCount
    };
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

    // Reads every value from the profile; what is missing or unreadable is the default.
    void load(Profile& profile);
    // Writes every value; a value the user did not change stays in the file as it was read.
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

    // The mask's opening in panel coordinates, right and bottom exclusive, as stored (it may
    // be inverted or extreme). The profile's names for its edges do not follow their meaning
    // ("CacheX" holds the top edge); that stays in the table.
    RECT opening() const;
    void setOpening(const RECT& opening);
    int markerWidth() const { return integer(MarkerWidth); }
    void setMarkerWidth(int width);

signals:
    // The look changed: panels rebuild their font and repaint.
    void lookChanged();

private:
    static bool isLook(Key key) { return key <= LabelBackground; }
    void setNumber(Key key, qint64 value);

    std::array<qint64, KeyCount> m_numbers{};
    std::array<QString, KeyCount> m_texts;
};
