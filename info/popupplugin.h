#pragma once
// The interface of the separately loaded browser pop-up. Nothing here names the web engine.
#include <QUrl>
#include <QtPlugin>

class IPopUpBrowser
{
public:
    virtual ~IPopUpBrowser() = default;
    // Shows `page` (an empty page for an empty address) in the modal pop-up "Informations
    // Quenor" and returns its result (1 when the page dismissed it, 0 when the user closed it).
    virtual int runPopUp(const QUrl& page) = 0;
};

#define IPopUpBrowser_iid "org.quenor.Tavrel.PopUpBrowser/1"
Q_DECLARE_INTERFACE(IPopUpBrowser, IPopUpBrowser_iid)
