#include "app/singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <utility>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace
{
// How long a start keeps trying while the copy holding the lock neither answers nor ends (it
// is starting or ending, or hangs).
constexpr int kSettleMs = 3000;
constexpr int kRetryMs = 50;
// Names tried in the temporary folder for the user's own folder.
constexpr int kFallbackFolders = 8;

#ifdef Q_OS_UNIX
// A folder that only this user can enter and that is really one (not a link to elsewhere).
bool isPrivateFolder(const QString& folder)
{
    struct stat st;
    if (folder.isEmpty() || ::lstat(QFile::encodeName(folder).constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

bool fitsSocketAddress(const QString& path)
{
    return std::size_t(QFile::encodeName(path).size()) < sizeof(sockaddr_un{}.sun_path);
}

sockaddr_un socketAddress(const QByteArray& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    return address;
}

// The other end runs as this user.
bool peerIsUser(int fd)
{
#ifdef SO_PEERCRED
    ucred cred{};
    socklen_t size = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && cred.uid == ::geteuid();
#else
    uid_t uid = 0;
    gid_t gid = 0;
    return ::getpeereid(fd, &uid, &gid) == 0 && uid == ::geteuid();
#endif
}

// Letters, digits, '-' and '.' only; a long key is shortened to a digest of it.
QString fileNamePart(const QString& key)
{
    QString part;
    for (QChar c : key)
        part += (c.isLetterOrNumber() && c.unicode() < 128) || c == u'-' || c == u'.' ? c : u'_';
    if (part.size() > 40)
        part = QString::fromLatin1(
            QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    return part;
}
#endif
} // namespace

struct SingleInstance::Client {
    int fd = -1;
    QSocketNotifier* notifier = nullptr;
    QTimer* patience = nullptr;
    QByteArray received;
};

SingleInstance::SingleInstance(const QString& folder, const QString& name, QObject* parent)
    : QObject(parent), m_folder(folder), m_name(name)
{
}

SingleInstance::SingleInstance(QObject* parent)
    : SingleInstance(defaultFolder(), defaultName(), parent)
{
}

SingleInstance::~SingleInstance()
{
    stopListening();
    while (!m_clients.empty())
        dropClient(m_clients.front().get());
}

QString SingleInstance::lockPath() const
{
    return m_folder + u'/' + m_name + QStringLiteral(".lock");
}

QString SingleInstance::socketPath() const
{
    return m_folder + u'/' + m_name + QStringLiteral(".socket");
}

QByteArray SingleInstance::command(Request request)
{
    // Named as the command line names the actions; "show" is what every earlier version sent.
    static const char* const kNames[kRequests] = {
        "show",
        "basculer",
        "afficher",
        "masquer",
        "mode-suivant",
        "ligne-suivante",
        "ligne-precedente",
        "colonne-suivante",
        "colonne-precedente",
        "reglages",
        "quitter",
    };
    return QByteArrayLiteral("tavrel-") + kNames[int(request)] + '\n';
}

#ifdef Q_OS_UNIX

QString SingleInstance::defaultFolder()
{
    const QString probe = QStringLiteral("/") + defaultName() + QStringLiteral(".socket");
    // The runtime folder itself (what QStandardPaths::RuntimeLocation names here), and only
    // when it is the user's alone: Qt would put another in its place, with a warning.
    const QString runtime = QDir::cleanPath(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    if (QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime) &&
        fitsSocketAddress(runtime + probe))
        return runtime;
    // No runtime folder: one of the user's own in the temporary folder, named after the uid,
    // made by this user with no access for others, and looked at again once made. Another
    // user may have taken the name first (a folder open to all, a link to theirs): the next
    // names follow in a fixed order, so that every start of this user comes to the same one.
    const QString own = QDir::tempPath() + QStringLiteral("/tavrel-%1").arg(::geteuid());
    for (int i = 0; i < kFallbackFolders; ++i) {
        const QString candidate = i == 0 ? own : own + QStringLiteral("-%1").arg(i);
        if (!fitsSocketAddress(candidate + probe)) break;
        const QByteArray path = QFile::encodeName(candidate);
        ::mkdir(path.constData(), 0700); // fails when there is one already: then it is checked
        struct stat st;
        if (::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
            st.st_uid == ::geteuid() && (st.st_mode & 0777) == 0700)
            return candidate;
    }
    std::fprintf(stderr,
                 "tavrel: no private folder for the lock in %s; this copy runs without one\n",
                 QFile::encodeName(QDir::tempPath()).constData());
    return QString();
}

QString SingleInstance::defaultName()
{
    QString display = fileNamePart(qEnvironmentVariable("DISPLAY"));
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (!wayland.isEmpty()) display += u'-' + fileNamePart(wayland);
    return QStringLiteral("tavrel-%1-%2").arg(::geteuid()).arg(display);
}

SingleInstance::Claim SingleInstance::claim(Request request, bool startIfNone)
{
    if (m_folder.isEmpty() || !fitsSocketAddress(socketPath())) return Claim::Unsettled;
    m_lock = std::make_unique<QLockFile>(lockPath());
    // The lock of a copy that runs for days is as good as a fresh one; the lock of a copy
    // that died is stale whatever its age (QLockFile checks the process).
    m_lock->setStaleLockTime(0);
    QElapsedTimer waited;
    waited.start();
    while (true) {
        if (m_lock->tryLock(0)) {
            if (!startIfNone) {
                m_lock->unlock();
                return Claim::NoneRunning;
            }
            if (listen()) return Claim::Running;
            // Unreachable, the lock would only hold later starts up.
            m_lock->unlock();
            return Claim::Unsettled;
        }
        if (m_lock->error() != QLockFile::LockFailedError) return Claim::Unsettled;
        if (send(socketPath(), request, 500)) return Claim::OtherShown;
        // Nobody answers. A copy that holds the lock keeps a lock of the system on the file
        // while it runs; a file that names a live process without one (its number taken by
        // another process since) is no lock at all: taken over at once.
        if (m_lock->removeStaleLockFile()) continue;
        if (waited.elapsed() > kSettleMs) return Claim::Unsettled;
        QThread::msleep(kRetryMs);
    }
}

bool SingleInstance::listen()
{
    const QByteArray path = QFile::encodeName(socketPath());
    // Whatever is there was left by a copy that ended without cleaning up: the lock is ours.
    ::unlink(path.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    const sockaddr_un address = socketAddress(path);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.constData(), 0600) != 0 || ::listen(fd, kMaxClients) != 0) {
        ::close(fd);
        ::unlink(path.constData());
        return false;
    }
    m_listener = fd;
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &SingleInstance::acceptClients);
    m_listenerNotifier = notifier;
    return true;
}

void SingleInstance::stopListening()
{
    if (m_listener < 0) return;
    if (auto* notifier =
            static_cast<QSocketNotifier*>(std::exchange(m_listenerNotifier, nullptr))) {
        notifier->setEnabled(false);
        notifier->deleteLater(); // this may run inside its own signal
    }
    ::close(m_listener);
    m_listener = -1;
    ::unlink(QFile::encodeName(socketPath()).constData());
}

void SingleInstance::acceptClients()
{
    while (m_listener >= 0) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) return;
            if (errno == EINTR || errno == ECONNABORTED) continue;
            // Out of descriptors or memory: make room, or give up listening rather than spin
            // on a connection that cannot be taken (a later start then runs on its own).
            if (!m_clients.empty()) {
                dropClient(m_clients.front().get());
                continue;
            }
            stopListening();
            return;
        }
        if (!peerIsUser(fd)) {
            ::close(fd);
            continue;
        }
        if (int(m_clients.size()) >= kMaxClients) dropClient(m_clients.front().get());
        auto client = std::make_unique<Client>();
        Client* c = client.get();
        c->fd = fd;
        c->notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(c->notifier, &QSocketNotifier::activated, this, [this, c] { readClient(c); });
        // A silent client is not waited for: the timer runs only while one is connected.
        c->patience = new QTimer(this);
        c->patience->setSingleShot(true);
        connect(c->patience, &QTimer::timeout, this, [this, c] { dropClient(c); });
        c->patience->start(kClientPatienceMs);
        m_clients.push_back(std::move(client));
    }
}

void SingleInstance::readClient(Client* c)
{
    char buffer[64];
    const ssize_t n = ::recv(c->fd, buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    if (n <= 0) return dropClient(c); // gone before the whole command: nothing asked
    c->received.append(buffer, n);
    // Anything but one command, or more than it, is refused at once.
    bool partial = false;
    for (int r = 0; r < kRequests; ++r) {
        const QByteArray line = command(Request(r));
        if (c->received == line) {
            dropClient(c);
            if (Request(r) == Request::Show) emit showRequested();
            emit requested(Request(r));
            return;
        }
        partial = partial || line.startsWith(c->received);
    }
    if (!partial) dropClient(c);
}

void SingleInstance::dropClient(Client* c)
{
    const auto it = std::find_if(m_clients.begin(), m_clients.end(),
                                 [c](const auto& client) { return client.get() == c; });
    if (it == m_clients.end()) return;
    // Either may be the sender of the signal being handled: deleted once it has returned.
    c->notifier->setEnabled(false);
    c->notifier->deleteLater();
    c->patience->stop();
    c->patience->deleteLater();
    ::close(c->fd);
    m_clients.erase(it);
}

bool SingleInstance::send(const QString& socketPath, Request request, int timeoutMs)
{
    const QByteArray path = QFile::encodeName(socketPath);
    if (!fitsSocketAddress(socketPath)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    const sockaddr_un address = socketAddress(path);
    // A local connection is made at once, or refused (nobody listens, or too many wait).
    bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    QElapsedTimer clock;
    clock.start();
    QByteArray left = command(request);
    while (ok && !left.isEmpty()) {
        const ssize_t n = ::send(fd, left.constData(), std::size_t(left.size()), MSG_NOSIGNAL);
        if (n > 0) {
            left.remove(0, n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
                   clock.elapsed() < timeoutMs) {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, int(timeoutMs - clock.elapsed()));
        } else {
            ok = false;
        }
    }
    ::close(fd);
    return ok;
}

#else // no local sockets of this kind: every start runs

QString SingleInstance::defaultFolder()
{
    return QString();
}
QString SingleInstance::defaultName()
{
    return QStringLiteral("tavrel");
}
SingleInstance::Claim SingleInstance::claim(Request request, bool startIfNone)
{
    return Claim::Unsettled;
}
bool SingleInstance::listen()
{
    return false;
}
void SingleInstance::stopListening() {}
void SingleInstance::acceptClients() {}
void SingleInstance::readClient(Client*) {}
void SingleInstance::dropClient(Client*) {}
bool SingleInstance::send(const QString&, Request, int)
{
    return false;
}

#endif
