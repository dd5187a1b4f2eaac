#include "app/trayicon.h"

#include "overlay/overlaywindow.h"

#include <QActionGroup>
#include <QGuiApplication>
#include <QMenu>
#include <QSystemTrayIcon>

TrayIcon::TrayIcon(OverlayWindow& window, std::function<void()> openHelp, QObject* parent)
    : QObject(parent), m_window(window), m_openHelp(std::move(openHelp)), m_menu(new QMenu),
      m_icon(new QSystemTrayIcon(window.windowIcon(), this))
{
    m_icon->setToolTip(window.windowTitle());
    m_menu->addAction(tr("Afficher / masquer"), this,
                      [this] { whenFree([this] { m_window.toggleOverlayHidden(); }); });
    m_menu->addSeparator();
    auto* modes = new QActionGroup(m_menu);
    const QString modeNames[] = {tr("Mode Cache"), tr("Mode Repère")};
    for (int i = 0; i < 2; ++i) {
        m_modes[i] = m_menu->addAction(modeNames[i], this,
                                       [this, i] { whenFree([this, i] { chooseMode(i); }); });
        m_modes[i]->setCheckable(true);
        modes->addAction(m_modes[i]);
    }
    m_menu->addSeparator();
    m_menu->addAction(tr("Réglages"), this,
                      [this] { whenFree([this] { m_window.editSettings(); }); });
    // The help, like F1, opens from anywhere.
    m_menu->addAction(tr("Aide"), this, [this] { m_openHelp(); });
    m_menu->addSeparator();
    m_menu->addAction(tr("Quitter"), this, [this] { whenFree([this] { m_window.quit(); }); });
    // The mode ticked is the strip's, whichever way it was chosen.
    connect(m_menu, &QMenu::aboutToShow, this, [this] {
        const int mode = m_window.modeList().currentIndex();
        for (int i = 0; i < 2; ++i)
            m_modes[i]->setChecked(i == mode);
    });
    m_icon->setContextMenu(m_menu);
    // A plain click on the icon shows or hides the window.
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::Trigger) whenFree([this] { m_window.toggleOverlayHidden(); });
    });
    // Shown where there is a notification area; on X also where one may appear later (Qt
    // watches for it). Elsewhere nothing shows.
    if (QSystemTrayIcon::isSystemTrayAvailable() ||
        QGuiApplication::platformName() == QLatin1String("xcb"))
        m_icon->show();
}

TrayIcon::~TrayIcon()
{
    m_icon->hide();
    delete m_menu;
}

void TrayIcon::whenFree(const std::function<void()>& command)
{
    if (!m_window.bringDialogForward()) command();
}

void TrayIcon::chooseMode(int index)
{
    // As a choice in the strip's first list.
    m_window.modeList().setCurrentIndex(index);
    m_window.modeChosen();
}
