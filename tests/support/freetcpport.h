#pragma once
// A TCP port on 127.0.0.1 that nobody listens on right now: for servers the tests start, so that
// runs side by side never share one.

#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>

namespace vornaTest {

inline quint16 freeTcpPort() {
  QTcpServer probe;
  if (!probe.listen(QHostAddress::LocalHost, 0))
    return 0;
  return probe.serverPort();
}

} // namespace vornaTest
