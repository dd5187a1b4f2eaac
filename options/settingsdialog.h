#pragma once
// The settings dialog: edits the eight look settings, the shortcuts, what "Maximiser" covers
// and the mask's opacity. The caller copies them into
// the public fields, runs the dialog, and copies them back; only OK writes the edits into the
// fields, while closing it any other way leaves them as they were set.
#include "core/settings.h"

#include <QDialog>
#include <QRect>
#include <array>

class ColourButton;
class DialogCentring;
class FontList;
class QLabel;
class QRadioButton;
class ShortcutField;
class QSpinBox;
class QPushButton;

// A number typed into a numeric field: the value when the text is a whole number within
// [low, high], else the last valid value.
int positionFromText(const QString& text, int low, int high, int lastValid);

class SettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget* parent = nullptr);

    // The values the dialog shows when it opens; after OK, the values it was closed on.
    Settings::Look look() const { return m_look; }
    void setLook(const Settings::Look& look) { m_look = look; }
    // The shortcut settings' combinations, indexed from Settings::kFirstShortcut, and which
    // of them the program could not have (shown by name).
    using Shortcuts = Settings::Shortcuts;
    Shortcuts shortcuts() const { return m_shortcuts; }
    void setShortcuts(const Shortcuts& shortcuts) { m_shortcuts = shortcuts; }
    void setUnavailableShortcuts(const QList<Settings::Key>& keys) { m_unavailable = keys; }
    // What "Maximiser" covers and the mask's opacity, in and out as the look is.
    bool maximiseAcrossScreens() const { return m_acrossScreens; }
    void setMaximiseAcrossScreens(bool across) { m_acrossScreens = across; }
    int maskOpacity() const { return m_maskOpacity; }
    void setMaskOpacity(int percent) { m_maskOpacity = percent; }

    // The colour each colour button edits.
    enum class Colour { Mask, Axis, Border, Text, TextBackground };
    // The dialog's size in dialog units: the look's groups, then the shortcuts and the display
    // under them, and OK under all of them, at the bottom right.
    static constexpr int kWidthDlu = 366, kHeightDlu = 285;
    static constexpr QRect kOkDlu{309, 264, 50, 14};
    static constexpr int kThicknessMin = 0, kThicknessMax = 30;
    static constexpr int kSizeMin = 10, kSizeMax = 70;

    ColourButton* colourButton(Colour which) const;
    QSpinBox* thicknessBox() const { return m_thicknessBox; }
    QSpinBox* sizeBox() const { return m_sizeBox; }
    FontList* fontList() const { return m_fontList; }
    QPushButton* okButton() const { return m_ok; }
    ShortcutField* shortcutField(Settings::Key key) const;
    // The line under the shortcuts: which are unavailable, or why an entry was refused.
    QLabel* shortcutNotice() const { return m_shortcutNotice; }
    // "Agrandir sur :" the window's screen, or every screen.
    QRadioButton* windowScreenButton() const { return m_windowScreenButton; }
    QRadioButton* allScreensButton() const { return m_allScreensButton; }
    QSpinBox* opacityBox() const { return m_opacityBox; }

    void accept() override;

    // The dialog's fixed texts (group captions and labels) with where they are painted.
    struct StaticText {
        QString text;
        QRect rect;
        bool group; // a group frame with its caption, else a plain label
    };
    const QList<StaticText>& staticTexts() const { return m_statics; }

signals:
    // A window manager minimised the dialog (true), or it is back (false).
    void minimisedChanged(bool minimised);

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void initialise();
    // Takes a combination typed into a shortcut field, or refuses it with a message.
    void shortcutEdited(Settings::Key key, const QKeySequence& keys);
    void showShortcutNotice(const QString& refusal = QString());

    ColourButton* m_maskColourButton = nullptr;
    ColourButton* m_borderColourButton = nullptr;
    ColourButton* m_axisColourButton = nullptr;
    ColourButton* m_labelColourButton = nullptr;
    ColourButton* m_labelBackgroundButton = nullptr;
    QSpinBox* m_thicknessBox = nullptr;
    QSpinBox* m_sizeBox = nullptr;
    FontList* m_fontList = nullptr;
    QPushButton* m_ok = nullptr;
    Shortcuts m_shortcuts;
    std::array<ShortcutField*, std::tuple_size_v<Shortcuts>> m_shortcutFields{};
    std::array<QKeySequence, std::tuple_size_v<Shortcuts>> m_shownShortcuts; // as edited
    QList<Settings::Key> m_unavailable;
    QLabel* m_shortcutNotice = nullptr;
    QRadioButton* m_windowScreenButton = nullptr;
    QRadioButton* m_allScreensButton = nullptr;
    QSpinBox* m_opacityBox = nullptr;
    bool m_acrossScreens = false;
    int m_maskOpacity = 100;
    QList<StaticText> m_statics;
    bool m_initialised = false;
    Settings::Look m_look = Settings::defaultLook();
    bool m_fontChosen = false; // a family was picked in the list
    DialogCentring* m_centring = nullptr;
};
