#include "info/hostprobe.h"

#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

struct Resolution {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    addrinfo* result = nullptr;
    ~Resolution()
    {
        if (result) freeaddrinfo(result);
    }
};

// getaddrinfo() cannot be given a deadline, so it runs on a thread of its own that is left
// behind when the resolver is slower than the bound; the shared state outlives whichever
// side finishes last.
addrinfo* resolve(const std::string& host, const std::string& port, Clock::time_point deadline,
                  std::shared_ptr<Resolution>& keep)
{
    auto state = std::make_shared<Resolution>();
    keep = state;
    std::thread([state, host, port] {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_ADDRCONFIG;
        addrinfo* list = nullptr;
        if (getaddrinfo(host.c_str(), port.c_str(), &hints, &list) != 0) list = nullptr;
        const std::lock_guard lock(state->mutex);
        state->result = list;
        state->finished = true;
        state->done.notify_all();
    }).detach();
    std::unique_lock lock(state->mutex);
    if (!state->done.wait_until(lock, deadline, [&] { return state->finished; })) return nullptr;
    return state->result;
}

struct Socket {
    int fd = -1;
    ~Socket()
    {
        if (fd >= 0) ::close(fd);
    }
};

// Every address at once: the first to accept answers for the host.
bool connectAny(const addrinfo* list, Clock::time_point deadline)
{
    constexpr std::size_t kMaxAddresses = 16;
    std::vector<Socket> sockets;
    std::vector<pollfd> waiting;
    for (const addrinfo* a = list; a && sockets.size() < kMaxAddresses; a = a->ai_next) {
        const int fd =
            ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        sockets.emplace_back().fd = fd;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) return true;
        if (errno == EINPROGRESS) waiting.push_back({fd, POLLOUT, 0});
    }
    while (!waiting.empty()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        const int n = ::poll(waiting.data(), waiting.size(), int(std::min<long long>(left, 1000)));
        if (n < 0 && errno != EINTR) return false;
        for (auto it = waiting.begin(); it != waiting.end();) {
            if (it->revents == 0) {
                ++it;
                continue;
            }
            int error = 0;
            socklen_t size = sizeof error;
            if (::getsockopt(it->fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0)
                return true;
            it = waiting.erase(it);
        }
    }
    return false;
}
} // namespace

bool hostAcceptsConnections(const QString& host, quint16 port, int boundMs)
{
    if (host.isEmpty() || boundMs <= 0) return false;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(boundMs);
    // International names go to the resolver in their ASCII form, as any client sends them.
    // (an IPv6 literal has no such form and goes as it is).
    QByteArray name = QUrl::toAce(host);
    if (name.isEmpty()) name = host.toUtf8();
    if (name.contains('\0')) return false;
    std::shared_ptr<Resolution> keep;
    const addrinfo* list = resolve(name.toStdString(), std::to_string(port), deadline, keep);
    return list && connectAny(list, deadline);
}
