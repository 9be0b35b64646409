// The process-wide credential store of the study definitions.
#include "study/credentialstore.h"

#include "study/keychaincredentialstore.h"

namespace QVornaData {

namespace {

std::unique_ptr<CredentialStore>& currentStore() {
  static std::unique_ptr<CredentialStore> store;
  return store;
}

} // namespace

CredentialStore::~CredentialStore() = default;

CredentialStore& credentialStore() {
  std::unique_ptr<CredentialStore>& store = currentStore();
  if (!store)
    store = std::make_unique<KeychainCredentialStore>();
  return *store;
}

std::unique_ptr<CredentialStore> setCredentialStore(std::unique_ptr<CredentialStore> store) {
  std::unique_ptr<CredentialStore> previous = std::move(currentStore());
  currentStore() = std::move(store);
  return previous;
}

} // namespace QVornaData
