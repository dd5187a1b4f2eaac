#pragma once
// Private messages between windows. They keep the numbers the program has always used;
// "posted" messages go through QCoreApplication::postEvent, "sent" ones through sendEvent.
#include <QEvent>
#include <cstdint>

// Main window -> mode panels.
constexpr int UM_MODEGROUP = 2024;
constexpr int UM_AXISKIND = 2025;
constexpr int UM_SETTINGSCHANGED = 2026;
constexpr int UM_SAVESTATE = 2027;

// Colour pop-up -> colour button -> its parent. Same numbers, never the same windows.
constexpr int UM_COLOURTRACK = 2025;
constexpr int UM_COLOUROPEN = 2026;
constexpr int UM_COLOURCLOSE = 2027;
constexpr int UM_COLOURACCEPT = 2028;
constexpr int UM_COLOURCANCEL = 2029;

static_assert(QEvent::User <= UM_MODEGROUP && UM_COLOURCANCEL <= QEvent::MaxUser);

class UMEvent : public QEvent
{
public:
    UMEvent(int message, std::intptr_t wParam = 0, std::intptr_t lParam = 0)
        : QEvent(QEvent::Type(message)), m_wParam(wParam), m_lParam(lParam)
    {
    }
    int message() const { return int(type()); }
    std::intptr_t wParam() const { return m_wParam; }
    std::intptr_t lParam() const { return m_lParam; }
    // The receiver's answer to a sent message.
    std::intptr_t result = 0;

private:
    std::intptr_t m_wParam;
    std::intptr_t m_lParam;
};
