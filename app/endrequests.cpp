/*
 * Turns SIGTERM, SIGINT and SIGHUP into endRequested(): the handler writes a byte to a pipe, and a
 * notifier on its read end wakes the event loop; the state is global because a handler gets no
 * object pointer.
 */
#include "app/endrequests.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace
{
int g_pipe[2] = {-1, -1};
volatile std::sig_atomic_t g_endAtOnce = 1;
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Async-signal-safe only: _exit() and write().
extern "C" void onEndSignal(int)
{
    if (g_endAtOnce) ::_exit(0);
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1); // full pipe: told already
    errno = saved;
}
} // namespace

EndRequests::EndRequests(QObject* parent) : QObject(parent)
{
    // The pipe is made once and reused by a later object. Without it no handler is installed, and
    // the signals keep their previous action.
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        // Emptied before the emit, so signals that piled up give one endRequested().
        char buffer[64];
        while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
        }
        emit endRequested();
    });
    struct sigaction action = {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int s : kSignals)
        ::sigaction(s, &action, nullptr);
}

EndRequests::~EndRequests()
{
    for (const int s : kSignals)
        ::signal(s, SIG_DFL);
    g_endAtOnce = 1;
}

void EndRequests::setEndAtOnce(bool atOnce)
{
    g_endAtOnce = atOnce ? 1 : 0;
}
