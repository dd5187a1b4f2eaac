#pragma once
// One running copy per user and display. The first start holds a lock file and listens on a
// local socket beside it, in the user's runtime folder; a later start finds the lock taken,
// asks the running copy through the socket to show itself, or to do what its command line
// says, and ends.
//
// Plain POSIX sockets rather than QLocalServer: the program does not load the network
// library unless it has an announcement to fetch.
#include <QByteArray>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // The lock and the socket go in `folder`, named after `name` (".lock", ".socket").
    SingleInstance(const QString& folder, const QString& name, QObject* parent = nullptr);
    // In defaultFolder(), named defaultName().
    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // What a later start asks of the running copy: to show itself (a start without an action),
    // or one of the command line's actions.
    enum class Request {
        Show,
        Toggle,
        Display,
        Hide,
        NextMode,
        LineDown,
        LineUp,
        ColumnRight,
        ColumnLeft,
        Settings,
        Quit,
    };
    Q_ENUM(Request)
    static constexpr int kRequests = int(Request::Quit) + 1;

    enum class Claim {
        // This is the one running copy; it listens for later starts.
        Running,
        // Another copy runs and was handed the request: this start ends.
        OtherShown,
        // No copy runs, and the request was one that starts none (the lock is not kept).
        NoneRunning,
        // Neither could be settled (no usable folder, a copy that holds the lock but does not
        // answer): this start runs all the same, without listening.
        Unsettled,
    };
    // Takes the lock or hands `request` to the copy that holds it. Never waits more than a
    // few seconds, and that only while another copy is starting or ending. Unless `startIfNone`,
    // a free lock is let go at once and nothing listens.
    Claim claim(Request request = Request::Show, bool startIfNone = true);
    // Stops taking commands; the lock is kept until this object goes.
    void stopListening();

    // The user's runtime folder ($XDG_RUNTIME_DIR) or, without one, a folder of the user's
    // own in the temporary folder. Empty when neither is private to the user.
    static QString defaultFolder();
    // Keyed on the user id and the display ($DISPLAY, $WAYLAND_DISPLAY).
    static QString defaultName();
    QString lockPath() const;
    QString socketPath() const;

    // The command a later start sends for `request` (a line of its own).
    static QByteArray command(Request request);
    static QByteArray showCommand() { return command(Request::Show); }
    // How long a connected client may stay silent before it is dropped.
    static constexpr int kClientPatienceMs = 2000;
    // At most this many clients at once; one more drops the oldest.
    static constexpr int kMaxClients = 8;
    // Hands the show command to whoever listens at `socketPath`; true when it was handed over
    // within `timeoutMs`.
    static bool sendShow(const QString& socketPath, int timeoutMs)
    {
        return send(socketPath, Request::Show, timeoutMs);
    }
    static bool send(const QString& socketPath, Request request, int timeoutMs);

signals:
    // A later start asked this copy to show itself.
    void showRequested();
    // A later start asked this (Show included, with showRequested).
    void requested(SingleInstance::Request request);

private:
    struct Client;
    bool listen();
    void acceptClients();
    void readClient(Client* client);
    void dropClient(Client* client);

    QString m_folder;
    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    int m_listener = -1;
    QObject* m_listenerNotifier = nullptr;
    std::vector<std::unique_ptr<Client>> m_clients;
};
