#pragma once
// The online announcement asked for at every start, and the pop-up that shows it.
#include <QString>

class CPopUpOnLine {
public:
    bool m_hasAnnouncement = false;
    // Line 1 of the service's answer: the page to show.
    QString m_pageAddress;
    // Runs the pop-up modally; its result is not used.
    int DoModal();
};

// True exactly when the service named a page; `popup` then holds it.
bool CheckAnnouncement(CPopUpOnLine& popup);
