#include "overlay/overlaywindow.h"

#include "core/edgecursor.h"

#include "info/quenorinfo.h"

#include "core/resources.h"
#include "core/settings.h"
#include "info/aboutbox.h"
#include "modes/axespanel.h"
#include "modes/maskpanel.h"
#include "modes/timelinepanel.h"
#include "options/settingsdialog.h"
#include "overlay/keyshape.h"
#include "overlay/overlaylayout.h"
#include "overlay/seethrough.h"
#include "overlay/shortcutdispatch.h"
#include "overlay/windowdrag.h"
#include "overlay/windowmanager.h"
#include "widgets/fixeddialog.h"
#include "widgets/windowplacement.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSizeGrip>
#include <QWindow>
#include <algorithm>

namespace
{
constexpr QColor kStripColour(0xFF, 0xFF, 0xFF);
constexpr QColor kCreditColour(0x7D, 0x7D, 0x7D);
constexpr QColor kBorderColour(0xA0, 0xA0, 0xA0);
constexpr QSize kStartSize(300, 300);
constexpr int kFirstSelectionMs = 500;

void place(QWidget& w, const QRect& r, QPoint origin)
{
    w.setGeometry(r.translated(origin));
}
} // namespace

QIcon appIcon()
{
    QIcon icon;
    // Not QIcon::addFile(): it would ask every image format plugin what the files are.
    const auto add = [&icon](int size) {
        icon.addPixmap(readPngPicture(QStringLiteral(":/img/icon128_%1.png").arg(size)));
    };
    for (int size : {16, 24, 32, 48})
        add(size);
    // A taskbar at ordinary density shows 48 pixels at most; the large picture (a quarter of
    // a megabyte handed to the display at every start) serves high-density screens only.
    if (qGuiApp && qGuiApp->devicePixelRatio() > 1.0) add(256);
    return icon;
}

QFont OverlayWindow::creditFont()
{
    return fontForCellHeight(QStringLiteral("Verdana"), 13, false, true);
}

void OverlayWindow::loadStripFonts()
{
    PictureList::fittedItemFont();
    creditFont();
}

OverlayWindow::OverlayWindow(Settings& settings, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowMinimizeButtonHint),
      m_settings(settings), m_icon(appIcon())
{
    // Moves without a button drive the sizing cursors over the border.
    setMouseTracking(true);
    setMinimumSize(minimumWindowSize());

    for (QWidget* w : std::initializer_list<QWidget*>{
             &m_quitButton, &m_aboutButton, &m_maximiseButton, &m_minimiseButton, &m_restoreButton,
             &m_modeList, &m_axesList, &m_settingsButton})
        w->setParent(this);
    m_quitButton.setText(tr("Quitter"));
    m_aboutButton.setText(tr("Aide"));
    m_maximiseButton.setText(tr("Maximiser"));
    m_minimiseButton.setText(tr("Minimiser"));
    m_restoreButton.setText(tr("Restaurer"));
    m_settingsButton.setText(tr("Réglages"));

    setWindowIcon(m_icon);
    setWindowTitle(tavrelTitleText());

    // Grey on the white strip; presses on it drag the window.
    m_creditFont = creditFont();
    m_credit = new QLabel(
        QStringLiteral("© 2009 ") + makerName() + QStringLiteral(" — ") + partnerCredit(), this);
    m_credit->setFont(m_creditFont);
    QPalette creditPalette = m_credit->palette();
    creditPalette.setColor(QPalette::WindowText, kCreditColour);
    m_credit->setPalette(creditPalette);
    m_credit->setAttribute(Qt::WA_TransparentForMouseEvents);

    const struct {
        PictureButton* button;
        const char* name;
        bool latches; // a latched settings button shows its hot picture
    } pictures[] = {
        {&m_quitButton, "quit", false},         {&m_aboutButton, "help", false},
        {&m_maximiseButton, "maximise", false}, {&m_minimiseButton, "minimise", false},
        {&m_restoreButton, "restore", false},   {&m_settingsButton, "settings", true},
    };
    for (const auto& b : pictures) {
        const QString name = QLatin1String(b.name), hot = name + QStringLiteral("-hot");
        b.button->setPictures(
            {name, name + QStringLiteral("-pressed"), hot, b.latches ? hot : QString()});
    }
    m_modeList.setPictureStrip(QStringLiteral("mode-strip"));
    m_axesList.setPictureStrip(QStringLiteral("axes-strip"));

    m_maskPanel = new MaskPanel(settings, this);
    m_axesPanel = new AxesPanel(settings, this);
    m_timelinePanel = new TimelinePanel(settings, this);
    for (ModePanel* panel :
         std::initializer_list<ModePanel*>{m_maskPanel, m_axesPanel, m_timelinePanel})
        panel->hide();

    m_modeList.addItem(tr("Mode Cache"));
    m_modeList.addItem(tr("Mode Repère"));
    m_modeList.setCurrentIndex(0);
    m_axesList.addItem(tr("Axes Espace"));
    m_axesList.addItem(tr("Axes Orientation"));
    m_axesList.addItem(tr("Axes Temps (Horizontal)"));
    m_axesList.addItem(tr("Axes Temps (Vertical)"));
    m_axesList.setCurrentIndex(0);
    m_restoreButton.hide();

    m_grip = new QSizeGrip(this);
    m_grip->installEventFilter(this);

    // What a screen reader says of each control; the pictures say nothing by themselves.
    const struct {
        QWidget* widget;
        const char* name;
        const char* description;
    } spoken[] = {
        {&m_modeList, QT_TR_NOOP("Mode"),
         QT_TR_NOOP("Choisit le mode d'affichage : cache ou repère")},
        {&m_axesList, QT_TR_NOOP("Axes"), QT_TR_NOOP("Choisit les axes dessinés dans le repère")},
        {&m_settingsButton, QT_TR_NOOP("Réglages"),
         QT_TR_NOOP("Ouvre les réglages des couleurs, de la bordure et des textes")},
        {&m_aboutButton, QT_TR_NOOP("Aide"),
         QT_TR_NOOP("Ouvre la fenêtre « A propos », qui mène à la page d'aide")},
        {&m_minimiseButton, QT_TR_NOOP("Minimiser"),
         QT_TR_NOOP("Réduit la fenêtre dans la barre des tâches")},
        {&m_maximiseButton, QT_TR_NOOP("Maximiser"),
         QT_TR_NOOP("Agrandit la fenêtre à tout l'écran")},
        {&m_restoreButton, QT_TR_NOOP("Restaurer"),
         QT_TR_NOOP("Rend à la fenêtre sa taille d'avant")},
        {&m_quitButton, QT_TR_NOOP("Quitter"), QT_TR_NOOP("Ferme Tavrel")},
        {m_maskPanel, QT_TR_NOOP("Cache"),
         QT_TR_NOOP("Cache coloré dont la fenêtre laisse voir le programme en dessous")},
        {m_axesPanel, QT_TR_NOOP("Repère"),
         QT_TR_NOOP("Axes et repères posés sur le programme en dessous")},
        {m_timelinePanel, QT_TR_NOOP("Chronologie"),
         QT_TR_NOOP("Axe du temps posé sur le programme en dessous")},
        {m_grip, QT_TR_NOOP("Redimensionner"),
         QT_TR_NOOP("Poignée qui change la taille de la fenêtre")},
    };
    for (const auto& s : spoken) {
        s.widget->setAccessibleName(tr(s.name));
        s.widget->setAccessibleDescription(tr(s.description));
    }
    // Keyboard order: the two lists, the panel they drive, then the buttons from the
    // settings to the window's own commands.
    QWidget* const tabOrder[] = {&m_modeList,      &m_axesList,       m_maskPanel,
                                 m_axesPanel,      m_timelinePanel,   &m_settingsButton,
                                 &m_aboutButton,   &m_minimiseButton, &m_maximiseButton,
                                 &m_restoreButton, &m_quitButton};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    connect(&m_quitButton, &QAbstractButton::clicked, this, &OverlayWindow::quit);
    connect(&m_aboutButton, &QAbstractButton::clicked, this, &OverlayWindow::showAbout);
    connect(&m_maximiseButton, &QAbstractButton::clicked, this, &OverlayWindow::maximise);
    connect(&m_minimiseButton, &QAbstractButton::clicked, this, &OverlayWindow::minimise);
    connect(&m_restoreButton, &QAbstractButton::clicked, this, &OverlayWindow::restore);
    connect(&m_settingsButton, &QAbstractButton::clicked, this, &OverlayWindow::editSettings);
    // User choices only, as a selection-change notification is.
    connect(&m_modeList, &QComboBox::activated, this, &OverlayWindow::modeChosen);
    connect(&m_axesList, &QComboBox::activated, this, &OverlayWindow::axesChosen);

    m_sizing = new WindowSizing(*this, [this] { return m_screens->screenAreas(); });
    m_sizing->setAcrossScreens(settings.maximiseAcrossScreens());
    connect(&settings, &Settings::maximiseAcrossScreensChanged, m_sizing,
            &WindowSizing::setAcrossScreens);
    connect(m_sizing, &WindowSizing::maximisedApplied, this, &OverlayWindow::setMaximisedButtons);
    m_visibility = std::make_unique<OverlayVisibility>(*this, *m_sizing);
    m_screens = new ScreenFollowing(*this, *m_sizing, *m_visibility);

    // The shape follows the visible panel's see-through pixels.
    m_shape = new KeyShape(this);
    m_shape->addPanel(m_maskPanel);
    m_shape->addPanel(m_axesPanel);
    m_shape->addPanel(m_timelinePanel);

    // Cut out by the shape, or painted with alpha 0 where a compositor draws the screen.
    m_seeThrough = new SeeThrough(*this, *m_shape, *m_maskPanel, settings);

    // The start size, held to the minimum, centred on the primary screen's work area.
    resize(kStartSize.expandedTo(minimumSize()));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r(QPoint(0, 0), size());
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
    layoutControls();
    m_sizing->setRestoreGeometry(geometry());

    m_drag = new WindowDrag(*this);
    m_firstSelection.setSingleShot(true);
    m_firstSelection.setInterval(kFirstSelectionMs);
    connect(&m_firstSelection, &QTimer::timeout, this, [this] {
        // The end-to-end tests hold the first selection until they have seen the window
        // without it: it comes once the file they name exists.
        const QString heldUntil = qEnvironmentVariable("TAVREL_HOLD_FIRST_SELECTION_UNTIL");
        if (!heldUntil.isEmpty() && !QFile::exists(heldUntil)) {
            m_firstSelection.start();
            return;
        }
        modeChosen();
    });
}

OverlayWindow::~OverlayWindow() = default;

void OverlayWindow::applyPlacement(const WindowPlacement& placement)
{
    // A placement stored maximised starts in the window's own maximise, from its normal
    // rectangle: the platform's maximised state would hold the window at the work area.
    WindowPlacement normal = placement;
    const bool maximised = placement.state == WindowPlacement::State::Maximised;
    if (maximised) normal.state = WindowPlacement::State::Normal;
    ::applyPlacement(this, normal);
    m_sizing->setRestoreGeometry(geometry());
    if (maximised) applySizeCommand(SizeCommand::Maximise);
}

QRect OverlayWindow::clientRect() const
{
    return rect().adjusted(kSizingBorder, kSizingBorder, -kSizingBorder, -kSizingBorder);
}

void OverlayWindow::layoutControls()
{
    const QRect client = clientRect();
    const QPoint o = client.topLeft();
    const StripLayout l = layoutFor(client.width(), client.height());
    place(m_quitButton, l.quitter, o);
    place(m_maximiseButton, l.maximiser, o);
    place(m_restoreButton, l.restaurer, o);
    place(m_minimiseButton, l.minimiser, o);
    place(m_aboutButton, l.aide, o);
    place(m_settingsButton, l.reglages, o);
    place(*m_credit, l.credit, o);
    place(m_modeList, l.comboMode, o);
    place(m_axesList, l.comboAxes, o);
    for (ModePanel* panel :
         std::initializer_list<ModePanel*>{m_maskPanel, m_axesPanel, m_timelinePanel})
        place(*panel, l.panel, o);
    // The grip sits in the client area's bottom-right corner, right of the credit line.
    const QSize g = m_grip->sizeHint();
    m_grip->setGeometry(QRect(client.right() + 1 - g.width(), client.bottom() + 1 - g.height(),
                              g.width(), g.height()));
    m_grip->raise();
}

void OverlayWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Translucent (Wayland), what lies outside the shape must stay transparent.
    if (testAttribute(Qt::WA_TranslucentBackground) && !m_shape->shape().isEmpty())
        p.setClipRegion(m_shape->shape());
    p.fillRect(rect(), kBorderColour);
    p.fillRect(clientRect(), kStripColour);
}

void OverlayWindow::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    layoutControls();
    update();
    if (m_currentPanel == m_axesPanel) m_axesPanel->update();
}

void OverlayWindow::moveEvent(QMoveEvent* e)
{
    QDialog::moveEvent(e);
    // The axes panel redraws itself wherever the window goes.
    if (m_currentPanel == m_axesPanel) m_axesPanel->update();
}

void OverlayWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_started) {
        m_started = true;
        m_firstSelection.start();
        // Onto a monitor of another density the native window keeps its pixels, so its size
        // in logical pixels would change: it is given back the size it had, at the new density.
        // Only a change of density: a window moved between monitors of the same density (or
        // put anew onto another one when its own goes) is where it was put.
        if (QWindow* window = windowHandle())
            connect(window, &QWindow::screenChanged, this,
                    [this, window, ratio = window->devicePixelRatio()]() mutable {
                        if (qFuzzyCompare(window->devicePixelRatio(), ratio)) return;
                        ratio = window->devicePixelRatio();
                        QMetaObject::invokeMethod(
                            this, [this, kept = size()] { resize(kept); }, Qt::QueuedConnection);
                    });
    }
}

// ---- Selection ---------------------------------------------------------------------------

void OverlayWindow::modeChosen()
{
    if (m_modeList.currentIndex() == 1) {
        m_axesList.show();
        m_modeGroup = ModeGroup::Axes;
    } else {
        m_axesList.hide();
        m_modeGroup = ModeGroup::Mask;
    }
    axesChosen();
}

void OverlayWindow::axesChosen()
{
    const Selection s =
        selectionFor(m_modeList.currentIndex(), m_axesList.currentIndex(), m_modeGroup);
    m_modeGroup = s.group;
    showPanel(m_modeGroup);
    if (!m_currentPanel) return;
    // Told after the selection has been handled, as the panel is shown: group, then kind.
    QMetaObject::invokeMethod(
        m_currentPanel,
        [panel = m_currentPanel, group = m_modeGroup, kind = s.axisKind] {
            panel->setModeGroup(group);
            panel->setAxisKind(kind);
        },
        Qt::QueuedConnection);
    m_currentPanel->setFocus(Qt::OtherFocusReason);
}

void OverlayWindow::showPanel(ModeGroup group)
{
    if (m_currentPanel) m_currentPanel->hide();
    switch (group) {
    case ModeGroup::Mask:
        m_currentPanel = m_maskPanel;
        break;
    case ModeGroup::Axes:
        m_currentPanel = m_axesPanel;
        break;
    case ModeGroup::Time:
        m_currentPanel = m_timelinePanel;
        break;
    }
    if (!m_currentPanel) return;
    m_currentPanel->show();
    m_currentPanel->setFocus(Qt::OtherFocusReason);
}

// ---- Commands ----------------------------------------------------------------------------

void OverlayWindow::runShortcut(Settings::Key action)
{
    const QWidget* dialog = QApplication::activeModalWidget();
    const ShortcutDispatch::Command command = ShortcutDispatch::commandFor(
        action, {dialog && (dialog->isMinimized() || isMinimized()), isOverlayHidden(),
                 m_maskPanel && m_currentPanel == m_maskPanel});
    switch (command.action) {
    case ShortcutDispatch::Action::Nothing:
        return;
    case ShortcutDispatch::Action::BringDialogForward:
        bringDialogForward();
        return;
    case ShortcutDispatch::Action::ShowWithoutFocus:
        m_visibility->showWithoutFocus();
        return;
    case ShortcutDispatch::Action::ToggleHidden:
        toggleOverlayHidden();
        return;
    case ShortcutDispatch::Action::NextMode:
        m_modeList.setCurrentIndex(m_modeList.currentIndex() == 1 ? 0 : 1);
        modeChosen();
        return;
    case ShortcutDispatch::Action::StepOpening:
        m_maskPanel->stepOpening(command.step);
        return;
    }
}

void OverlayWindow::quit()
{
    m_maskPanel->saveState();
    m_axesPanel->saveState();
    emit quitting();
    accept();
}

void OverlayWindow::maximise()
{
    m_sizing->post(SizeCommand::Maximise);
}
void OverlayWindow::minimise()
{
    m_sizing->post(SizeCommand::Minimise);
}
void OverlayWindow::restore()
{
    m_sizing->post(SizeCommand::Restore);
}

void OverlayWindow::setMaximisedButtons(bool maximised)
{
    PictureButton& shown = maximised ? m_restoreButton : m_maximiseButton;
    PictureButton& hidden = maximised ? m_maximiseButton : m_restoreButton;
    shown.setVisible(true);
    // A hidden widget hands its focus on along the tab order, which would reach "Quitter",
    // where a stray Space or Return ends the program: the twin taking its place takes it.
    if (hidden.hasFocus()) shown.setFocus(Qt::OtherFocusReason);
    hidden.setVisible(false);
}

void OverlayWindow::applySizeCommand(SizeCommand command)
{
    m_sizing->apply(command);
}

void OverlayWindow::editSettings()
{
    SettingsDialog dlg(this);
    if (windowManagerMinimisesAnyDialog()) spareFromMinimising(dlg);
    dlg.setLook(m_settings.look());
    dlg.setShortcuts(m_settings.shortcuts());
    dlg.setUnavailableShortcuts(m_unavailableShortcuts);
    dlg.setMaximiseAcrossScreens(m_settings.maximiseAcrossScreens());
    dlg.setMaskOpacity(m_settings.maskOpacity());
    // The keys are the dialog's only while it can take them: minimised, they are the
    // shortcuts again, which bring it back.
    connect(&dlg, &SettingsDialog::minimisedChanged, this,
            [this](bool minimised) { emit settingsEditing(!minimised); });
    emit settingsEditing(true);
    dlg.exec(); // the values come back whichever way it was closed
    m_settings.setLook(dlg.look());
    m_settings.setMaximiseAcrossScreens(dlg.maximiseAcrossScreens());
    m_settings.setMaskOpacity(dlg.maskOpacity());
    m_settings.setShortcuts(dlg.shortcuts());
    emit settingsEditing(false);
    repaint();
}

void OverlayWindow::showAbout()
{
    AboutBox dlg(this);
    if (windowManagerMinimisesAnyDialog()) spareFromMinimising(dlg);
    connect(&dlg, &AboutBox::helpRequested, this, &OverlayWindow::helpRequested);
    dlg.exec();
}

// ---- Dragging by the background, sizing by the border ------------------------------------

void OverlayWindow::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return QDialog::mousePressEvent(e);
    const QPoint p = e->position().toPoint();
    // Only the window's own background drags it: a press a child let through (a panel's,
    // on its mask) is not one. Taken all the same, so that the child keeps the moves that
    // follow. The credit line is no child for the mouse.
    e->accept();
    if (childAt(p)) return;
    m_drag->begin(e, borderEdgesAt(size(), p));
}

void OverlayWindow::mouseMoveEvent(QMouseEvent* e)
{
    e->accept();
    if (m_drag->takesMoves()) return m_drag->moveTo(e);
    const Qt::Edges edges = borderEdgesAt(size(), e->position().toPoint());
    if (edges)
        setCursor(cursorForEdges(edges));
    else
        unsetCursor();
}

void OverlayWindow::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) m_drag->end();
    e->accept();
}

bool OverlayWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_grip) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) return false;
        // The grip sits in the bottom-right corner.
        m_drag->begin(e, Qt::BottomEdge | Qt::RightEdge);
        return true;
    }
    case QEvent::MouseMove:
        if (m_drag->takesMoves()) m_drag->moveTo(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) m_drag->end();
        return true;
    default:
        return false;
    }
}
