#include "options/settingsdialog.h"

#include "core/dialogunits.h"
#include "core/qttranslation.h"
#include "options/colourbutton.h"
#include "options/fontlist.h"
#include "options/shortcutfield.h"
#include "widgets/fixeddialog.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <cmath>
#include <qdrawutil.h>

namespace
{
// Dark blue of every text in the dialog.
constexpr QColor kTextColour(0x00, 0x00, 0x63);

// The font list's closed field is as tall as an edit box; its drop-down reaches this far.
constexpr int kFontDropDlu = 195;
} // namespace

int positionFromText(const QString& text, int low, int high, int lastValid)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    return ok && v >= low && v <= high ? v : lastValid;
}

SettingsDialog::SettingsDialog(QWidget* parent) : QDialog(parent)
{
    installQtTranslation();
    setWindowTitle(tr("Options - Tavrel Quenor"));
    makeFixedDialog(*this);
    m_centring = new DialogCentring(*this);

    QFont dialogFont(QStringLiteral("Calibri"));
    dialogFont.setStyleHint(QFont::SansSerif);
    dialogFont.setPointSize(9);
    dialogFont.setWeight(QFont::Normal);
    setFont(dialogFont);

    // White face, dark-blue texts, for the dialog and every control.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::WindowText, kTextColour);
    pal.setColor(QPalette::Text, kTextColour);
    setPalette(pal);

    const QFontMetrics fm(font());
    const DialogUnits units = DialogUnits::of(font());
    auto place = [&](QWidget* w, int x, int y, int cx, int cy) {
        w->setGeometry(units.rect(x, y, cx, cy));
    };
    // Group frames and labels are painted by the dialog itself: a window each would cost
    // more to create and paint than everything else in the dialog.
    auto label = [&](const QString& t, int x, int y, int cx, int cy) {
        QRect r = units.rect(x, y, cx, cy);
        // Never cut a label short when the face is wider than the one it was laid out for.
        r.setWidth(std::max(r.width(), fm.horizontalAdvance(t)));
        r.setHeight(std::max(r.height(), fm.height()));
        m_statics.append({t, r, false});
    };
    auto group = [&](const QString& text, int x, int y, int cx, int cy) {
        const QRect r = units.rect(x, y, cx, cy);
        m_statics.append({text, r, true});
    };
    auto colourButton = [&](const QString& text, const char* name, int x, int y, int cx, int cy) {
        auto* b = new ColourButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        place(b, x, y, cx, cy);
        return b;
    };
    auto numberBox = [&](const char* name, int low, int high, int x, int y, int cx, int cy) {
        auto* s = new QSpinBox(this);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(low, high);
        s->setAlignment(Qt::AlignLeft);
        // The up-down sits inside the edit box's right edge, so the box covers both.
        place(s, x, y, cx, cy);
        return s;
    };

    // Layout order, which is also the tab order.
    group(tr(" Visuel "), 7, 7, 170, 93);
    label(tr("Couleur du cache : "), 15, 19, 69, 8);
    m_maskColourButton = colourButton(tr("Fond"), "maskColour", 104, 16, 66, 14);
    label(tr("Taille de la bordure : "), 15, 59, 80, 8);
    m_thicknessBox = numberBox("borderThickness", kThicknessMin, kThicknessMax, 104, 56, 40, 14);
    label(tr("Couleur de la bordure : "), 15, 80, 86, 8);
    m_borderColourButton = colourButton(tr("Bordure"), "borderColour", 104, 76, 66, 14);
    group(tr(" Textes "), 188, 7, 171, 93);
    label(tr("Police : "), 195, 20, 29, 8);
    label(tr("Taille : "), 195, 40, 28, 8);
    m_sizeBox = numberBox("labelSize", kSizeMin, kSizeMax, 235, 36, 40, 14);
    label(tr("Couleur : "), 195, 60, 35, 8);
    m_labelColourButton = colourButton(tr("Texte"), "labelColour", 235, 56, 67, 14);
    label(tr("Fond : "), 195, 80, 25, 8);
    m_labelBackgroundButton = colourButton(tr("Fond"), "labelBackground", 235, 76, 67, 14);
    m_fontList = new FontList(this);
    m_fontList->setObjectName(QStringLiteral("labelFace"));
    // Whether the user picked a family (see accept()).
    connect(m_fontList, &QComboBox::activated, this, [this] { m_fontChosen = true; });
    {
        QRect g = units.rect(235, 18, 116, 14);
        g.setHeight(std::max(g.height(), m_fontList->sizeHint().height()));
        m_fontList->setGeometry(g);
        const int drop = units.y(kFontDropDlu) - g.height();
        m_fontList->setMaxVisibleItems(std::max(1, drop / m_fontList->itemHeight()));
    }
    label(tr("Couleur de l'axe : "), 15, 40, 66, 8);
    m_axisColourButton = colourButton(tr("Axe"), "axisColour", 104, 36, 66, 14);

    // Shortcuts, two to a row: label, then the field that takes the keys.
    group(tr(" Raccourcis "), 7, 132, 352, 82);
    for (int k = Settings::kFirstShortcut; k <= Settings::kLastShortcut; ++k) {
        const auto key = Settings::Key(k);
        const int i = k - Settings::kFirstShortcut, x = i % 2 ? 195 : 15, y = 145 + i / 2 * 18;
        label(tr("%1 : ").arg(Settings::shortcutName(key)), x, y + 3, 80, 8);
        auto* field = new ShortcutField(this);
        field->setObjectName(QString::fromLatin1(Settings::declaration(key).name));
        field->setAccessibleName(Settings::shortcutName(key));
        field->setAccessibleDescription(
            tr("Raccourci clavier, actif même quand un autre programme a le "
               "clavier ; Retour arrière l'efface"));
        place(field, x + 82, y, 74, 14);
        connect(field, &ShortcutField::keysEdited, this,
                [this, key](const QKeySequence& keys) { shortcutEdited(key, keys); });
        m_shortcutFields[std::size_t(i)] = field;
    }
    m_shortcutNotice = new QLabel(this);
    m_shortcutNotice->setObjectName(QStringLiteral("shortcutNotice"));
    m_shortcutNotice->setWordWrap(true);
    place(m_shortcutNotice, 15, 197, 336, 16);

    group(tr(" Affichage "), 7, 220, 352, 38);
    label(tr("Agrandir sur : "), 15, 237, 50, 8);
    const auto screenChoice = [&](const QString& text, const char* name, int x, int cx) {
        auto* b = new QRadioButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAccessibleName(tr("Agrandir sur %1").arg(text));
        b->setAccessibleDescription(tr("Ce que couvre « Maximiser »"));
        place(b, x, 235, cx, 12);
        return b;
    };
    m_windowScreenButton =
        screenChoice(tr("l'écran de la fenêtre"), "maximiseOnWindowScreen", 66, 84);
    m_allScreensButton = screenChoice(tr("tous les écrans"), "maximiseOnAllScreens", 152, 66);
    label(tr("Opacité du cache : "), 225, 237, 70, 8);
    m_opacityBox = new QSpinBox(this);
    m_opacityBox->setObjectName(QStringLiteral("maskOpacity"));
    m_opacityBox->setRange(Settings::kMinMaskOpacity, 100);
    m_opacityBox->setSuffix(QStringLiteral(" %"));
    m_opacityBox->setAlignment(Qt::AlignLeft);
    m_opacityBox->setAccessibleName(tr("Opacité du cache"));
    m_opacityBox->setAccessibleDescription(tr(
        "100 % : le cache cache tout ; moins : on devine ce qu'il couvre (avec un compositeur)"));
    place(m_opacityBox, 297, 234, 50, 14);

    // OK under every group, at the bottom right, where a dialog's buttons are; still the
    // default button, which Return presses from anywhere in the dialog.
    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &SettingsDialog::accept);
    place(m_ok, kOkDlu.x(), kOkDlu.y(), kOkDlu.width(), kOkDlu.height());

    // The labels are painted, not widgets: each control carries its own spoken name (two
    // buttons both read "Fond").
    const struct {
        QWidget* widget;
        const char* name;
        const char* description;
    } spoken[] = {
        {m_maskColourButton, QT_TR_NOOP("Couleur du cache"),
         QT_TR_NOOP("Couleur du cache en mode cache")},
        {m_axisColourButton, QT_TR_NOOP("Couleur de l'axe"),
         QT_TR_NOOP("Couleur des axes du repère")},
        {m_thicknessBox, QT_TR_NOOP("Taille de la bordure"),
         QT_TR_NOOP("Épaisseur de la bordure, en pixels")},
        {m_borderColourButton, QT_TR_NOOP("Couleur de la bordure"),
         QT_TR_NOOP("Couleur de la bordure du cache")},
        {m_fontList, QT_TR_NOOP("Police"), QT_TR_NOOP("Police des textes du repère")},
        {m_sizeBox, QT_TR_NOOP("Taille des textes"),
         QT_TR_NOOP("Hauteur des caractères, en pixels")},
        {m_labelColourButton, QT_TR_NOOP("Couleur des textes"),
         QT_TR_NOOP("Couleur des caractères")},
        {m_labelBackgroundButton, QT_TR_NOOP("Fond des textes"),
         QT_TR_NOOP("Couleur du fond derrière les caractères")},
        {m_ok, QT_TR_NOOP("OK"), QT_TR_NOOP("Enregistre les réglages et ferme la fenêtre")},
    };
    for (const auto& c : spoken) {
        c.widget->setAccessibleName(tr(c.name));
        c.widget->setAccessibleDescription(tr(c.description));
    }
    // Tab follows the page: the "Visuel" group top to bottom, then the "Textes" group.
    QWidget* tabOrder[] = {
        m_maskColourButton, m_axisColourButton, m_thicknessBox,      m_borderColourButton,
        m_fontList,         m_sizeBox,          m_labelColourButton, m_labelBackgroundButton};
    for (size_t i = 1; i < std::size(tabOrder); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    // Then the shortcuts, row by row, the display, and OK under them all.
    QWidget* previous = m_labelBackgroundButton;
    for (ShortcutField* field : m_shortcutFields) {
        QWidget::setTabOrder(previous, field);
        previous = field;
    }
    QWidget::setTabOrder(previous, m_windowScreenButton);
    QWidget::setTabOrder(m_windowScreenButton, m_allScreensButton);
    QWidget::setTabOrder(m_allScreensButton, m_opacityBox);
    QWidget::setTabOrder(m_opacityBox, m_ok);

    setFixedSize(units.x(kWidthDlu), units.y(kHeightDlu));
}

ShortcutField* SettingsDialog::shortcutField(Settings::Key key) const
{
    if (!Settings::isShortcut(key)) return nullptr;
    return m_shortcutFields[std::size_t(key - Settings::kFirstShortcut)];
}

void SettingsDialog::shortcutEdited(Settings::Key key, const QKeySequence& keys)
{
    const auto i = std::size_t(key - Settings::kFirstShortcut);
    ShortcutField* field = m_shortcutFields[i];
    QString refusal;
    if (!keys.isEmpty() && !Settings::readShortcut(keys.toString(QKeySequence::PortableText)))
        refusal = tr("%1 ne peut servir de raccourci : il faut Ctrl, Alt ou "
                     "Méta, ou une touche de fonction.")
                      .arg(keys.toString(QKeySequence::NativeText));
    for (std::size_t j = 0; refusal.isEmpty() && j < m_shownShortcuts.size(); ++j)
        if (j != i && !keys.isEmpty() && m_shownShortcuts[j] == keys)
            refusal =
                tr("%1 est déjà le raccourci de « %2 ».")
                    .arg(keys.toString(QKeySequence::NativeText),
                         Settings::shortcutName(Settings::Key(Settings::kFirstShortcut + int(j))));
    if (!refusal.isEmpty()) {
        field->setKeys(m_shownShortcuts[i]); // the field keeps what it had
        showShortcutNotice(refusal);
        return;
    }
    m_shownShortcuts[i] = keys;
    showShortcutNotice();
}

void SettingsDialog::showShortcutNotice(const QString& refusal)
{
    QString text = refusal;
    if (text.isEmpty() && !m_unavailable.isEmpty()) {
        QStringList names;
        for (Settings::Key key : std::as_const(m_unavailable))
            names << tr("« %1 »").arg(Settings::shortcutName(key));
        text = tr("Indisponible (pris par un autre programme, refusé par le "
                  "bureau ou donné à deux actions) : %1.")
                   .arg(names.join(QStringLiteral(", ")));
    }
    m_shortcutNotice->setText(text);
}

ColourButton* SettingsDialog::colourButton(Colour which) const
{
    switch (which) {
    case Colour::Mask:
        return m_maskColourButton;
    case Colour::Axis:
        return m_axisColourButton;
    case Colour::Border:
        return m_borderColourButton;
    case Colour::Text:
        return m_labelColourButton;
    case Colour::TextBackground:
        return m_labelBackgroundButton;
    }
    return nullptr;
}

void SettingsDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setFont(font());
    const QFontMetrics fm(font());
    for (const StaticText& s : m_statics) {
        if (s.group) {
            // Etched frame whose top runs through the middle of the caption.
            const QRect frame = s.rect.adjusted(0, fm.height() / 2, -1, -1);
            qDrawShadeRect(&p, frame, palette(), true, 1, 0);
            const int gap = fm.averageCharWidth();
            const QRect caption(s.rect.left() + gap, s.rect.top(), fm.horizontalAdvance(s.text),
                                fm.height());
            p.fillRect(caption, Qt::white);
            p.setPen(kTextColour);
            p.drawText(caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, s.text);
        } else {
            p.setPen(kTextColour);
            p.drawText(s.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, s.text);
        }
    }
}

void SettingsDialog::showEvent(QShowEvent* e)
{
    if (!m_initialised) {
        m_initialised = true;
        initialise();
    }
    QDialog::showEvent(e);
}

void SettingsDialog::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange) return;
    const bool was = static_cast<QWindowStateChangeEvent*>(e)->oldState() & Qt::WindowMinimized;
    const bool now = windowState() & Qt::WindowMinimized;
    // Once closed, what the window system still tells of its state is no news.
    if (was != now && isVisible()) emit minimisedChanged(now);
}

void SettingsDialog::initialise()
{
    // The whole window, title bar and borders included, is centred on the main window's monitor.
    m_centring->centre();

    m_maskColourButton->setColour(m_look.maskColour);
    m_borderColourButton->setColour(m_look.borderColour);
    m_axisColourButton->setColour(m_look.axisColour);
    // A stored value outside the range shows clamped to it.
    m_thicknessBox->setValue(std::clamp(m_look.borderThickness, kThicknessMin, kThicknessMax));
    m_sizeBox->setValue(std::clamp(m_look.labelSize, kSizeMin, kSizeMax));
    m_labelColourButton->setColour(m_look.labelColour);
    m_labelBackgroundButton->setColour(m_look.labelBackground);

    m_fontList->setOwnFace(true);
    m_fontList->fillInstalled();
    m_fontList->selectSaved(m_look.labelFace);

    (m_acrossScreens ? m_allScreensButton : m_windowScreenButton)->setChecked(true);
    m_opacityBox->setValue(std::clamp(m_maskOpacity, Settings::kMinMaskOpacity, 100));

    m_shownShortcuts = m_shortcuts;
    for (std::size_t i = 0; i < m_shortcutFields.size(); ++i)
        m_shortcutFields[i]->setKeys(m_shortcuts[i]);
    showShortcutNotice();

    m_maskColourButton->setFocus(Qt::OtherFocusReason);
}

void SettingsDialog::accept()
{
    m_look.maskColour = m_maskColourButton->colour();
    m_look.borderColour = m_borderColourButton->colour();
    m_look.borderThickness = positionFromText(m_thicknessBox->text(), kThicknessMin, kThicknessMax,
                                              m_thicknessBox->value());
    m_look.axisColour = m_axisColourButton->colour();
    m_look.labelSize = positionFromText(m_sizeBox->text(), kSizeMin, kSizeMax, m_sizeBox->value());
    // Only a family picked in the list replaces the saved name. Untouched, the list shows a
    // saved face that is not installed as no selection, and a name that only begins a family's
    // name as that family: storing either would rewrite a setting the user never changed.
    if (m_fontChosen && m_fontList->currentIndex() >= 0)
        m_look.labelFace = m_fontList->chosenFamily();
    m_look.labelColour = m_labelColourButton->colour();
    m_look.labelBackground = m_labelBackgroundButton->colour();
    m_shortcuts = m_shownShortcuts;
    m_acrossScreens = m_allScreensButton->isChecked();
    m_maskOpacity = positionFromText(m_opacityBox->cleanText(), Settings::kMinMaskOpacity, 100,
                                     m_opacityBox->value());
    QDialog::accept();
}
