#pragma once
// The platform's credential store (the desktop's Secret Service) through QtKeychain.

#include "study/credentialstore.h"

namespace QVornaData {

class KeychainCredentialStore : public CredentialStore {
public:
  // Entries are kept under this service name, one per `name`.
  static constexpr const char* serviceName = "qvorna";

  // Each call waits for the store's answer in a local event loop, at most `timeoutMs`
  // milliseconds (an unlock prompt of the desktop may take a while); it needs an application
  // object and reports Failed without one.
  explicit KeychainCredentialStore(int timeoutMs = 120000);

  Status read(const QString& name, QString* secret, QString* error) override;
  Status write(const QString& name, const QString& secret, QString* error) override;
  Status remove(const QString& name, QString* error) override;

private:
  int timeoutMs;
};

} // namespace QVornaData
