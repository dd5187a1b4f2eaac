#include "info/announcement.h"

// Placeholder until the announcement service client lands: never an announcement.
bool CheckAnnouncement(CPopUpOnLine& popup)
{
    popup.m_hasAnnouncement = false;
    return false;
}

int CPopUpOnLine::DoModal() { return 0; }
