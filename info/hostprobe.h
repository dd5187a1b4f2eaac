#pragma once
// Whether a host accepts TCP connections, asked with the system's own resolver and sockets:
// the common answers (no such host, refused, no network) come without loading any network
// library into the program.
#include <QString>

// True when a connection to `host`:`port` (a name or a numeric address) is accepted within
// `boundMs`; false at once for an unknown host or a refused connection, false at the bound
// for a host or resolver that does not answer.
bool hostAcceptsConnections(const QString& host, quint16 port, int boundMs);
