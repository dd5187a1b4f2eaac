#pragma once
// The settings dialog: edits the eight look settings. The caller copies them into the public
// fields, runs the dialog, and copies them back; only OK writes the edits into the fields,
// while closing it any other way leaves them as they were set.
#include "core/rect.h"
#include "core/settings.h"

#include <QDialog>
#include <QMargins>

class ColourButton;
class FontList;
class QSpinBox;
class QPushButton;

// A number typed into a numeric field: the value when the text is a whole number within
// [low, high], else the last valid value.
int PositionFromText(const QString& text, int low, int high, int lastValid);

class SettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget* parent = nullptr);

    // The values the dialog shows when it opens; after OK, the values it was closed on.
    Settings::Look look() const { return m_look; }
    void setLook(const Settings::Look& look) { m_look = look; }

    // The colour each colour button edits.
    enum class Colour { Mask, Axis, Border, Text, TextBackground };
    static constexpr int kThicknessMin = 0, kThicknessMax = 30;
    static constexpr int kSizeMin = 10, kSizeMax = 70;

    ColourButton* colourButton(Colour which) const;
    QSpinBox* thicknessBox() const { return m_thicknessBox; }
    QSpinBox* sizeBox() const { return m_sizeBox; }
    FontList* fontList() const { return m_fontList; }
    QPushButton* okButton() const { return m_ok; }

    void accept() override;

    // The dialog's fixed texts (group captions and labels) with where they are painted.
    struct StaticText {
        QString text;
        QRect rect;
        bool group; // a group frame with its caption, else a plain label
    };
    const QList<StaticText>& staticTexts() const { return m_statics; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void initialise();
    // Centres the window on the primary screen, with a frame of these margins around it.
    void centreFrame(const QMargins& frame);

    ColourButton* m_maskColourButton = nullptr;
    ColourButton* m_borderColourButton = nullptr;
    ColourButton* m_axisColourButton = nullptr;
    ColourButton* m_labelColourButton = nullptr;
    ColourButton* m_labelBackgroundButton = nullptr;
    QSpinBox* m_thicknessBox = nullptr;
    QSpinBox* m_sizeBox = nullptr;
    FontList* m_fontList = nullptr;
    QPushButton* m_ok = nullptr;
    QList<StaticText> m_statics;
    bool m_initialised = false;
    Settings::Look m_look = Settings::defaultLook();
    bool m_fontChosen = false;   // a family was picked in the list
    bool m_framePending = false; // shown, not yet framed by the window manager
    QMargins m_guessedFrame;     // the frame it was first centred with
};
