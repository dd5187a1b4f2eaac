// The announcement pop-up: a fixed-size dialog filled by a web view. Every navigation, the
// first one included, goes through the program's rule: a page ending in "/abort" closes the
// pop-up and only web pages are loaded.
#include "info/dialogunits.h"
#include "info/navigationrule.h"
#include "info/popupplugin.h"

#include <QDialog>
#include <QObject>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {
class PopUpPage : public QWebEnginePage {
public:
    PopUpPage(QWebEngineProfile* profile, QDialog* dialog)
        : QWebEnginePage(profile, dialog), m_dialog(dialog)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        switch (BeforeNavigate(url)) {
        case NavigationVerdict::Load:
            return true;
        case NavigationVerdict::Close:
            // Closed once the engine is back in its own loop.
            QMetaObject::invokeMethod(m_dialog, &QDialog::accept, Qt::QueuedConnection);
            return false;
        case NavigationVerdict::Refuse:
            return false;
        }
        return false;
    }

private:
    QDialog* m_dialog;
};

class PopUpBrowser : public QObject, public IPopUpBrowser {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IPopUpBrowser_iid)
    Q_INTERFACES(IPopUpBrowser)
public:
    int RunPopUp(const QUrl& page) override
    {
        if (BeforeNavigate(page) != NavigationVerdict::Load) return 0;
        QDialog dialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                    Qt::WindowCloseButtonHint |
                                    Qt::MSWindowsFixedSizeDialogHint);
        dialog.setWindowTitle(QStringLiteral("Informations Quenor"));
        dialog.setObjectName(QStringLiteral("PopUpOnLine"));
        // 316 x 180 dialog units in the dialog's own font; no sizing border.
        const DialogBaseUnits units = BaseUnitsOf(dialog.font());
        dialog.setFixedSize(DuToPixelsX(316, units), DuToPixelsY(180, units));

        // Off the record: the pop-up leaves no cache or cookies behind.
        auto* profile = new QWebEngineProfile(&dialog);
        auto* view = new QWebEngineView(&dialog);
        auto* webPage = new PopUpPage(profile, &dialog);
        view->setPage(webPage);
        auto* layout = new QVBoxLayout(&dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        view->load(page);
        const int result = dialog.exec();
        // The page goes before its profile.
        delete view;
        delete webPage;
        return result;
    }
};
} // namespace

#include "popupbrowser.moc"
