#pragma once
// Requests from outside to end the program: SIGTERM, SIGINT and SIGHUP (a logout, a shutdown,
// a closed terminal), which reach the program's own thread through a pipe, since a signal
// handler may do little more than write to one.
#include <QObject>

class QSocketNotifier;

class EndRequests : public QObject
{
    Q_OBJECT
public:
    explicit EndRequests(QObject* parent = nullptr);
    // The signals get their default action back.
    ~EndRequests() override;
    EndRequests(const EndRequests&) = delete;
    EndRequests& operator=(const EndRequests&) = delete;

    // While nothing would be stored by an end (before the settings are loaded), a request ends
    // the process at once, from the handler itself, with status 0; afterwards it is told by
    // endRequested() once the program's thread is back in its event loop.
    void setEndAtOnce(bool atOnce);

signals:
    void endRequested();

private:
    QSocketNotifier* m_notifier = nullptr;
};
