// The process-wide credential store of the study definitions.
#include "study/credentialstore.h"

#include "shell/logcategory.h"
#include "study/keychaincredentialstore.h"

#include <QtCore/QHash>

namespace QVornaData {

namespace {

std::unique_ptr<CredentialStore>& currentStore() {
  static std::unique_ptr<CredentialStore> store;
  return store;
}

// What the session knows besides the store: whether it was found unreachable (and why), whether
// that was said, and the secrets it could not take (a null value marks one forgotten meanwhile).
struct SecretsSession {
  bool unreachable = false;
  bool said = false;
  // A secret was kept for the session only; and whether the user was told so on screen.
  bool keptForSession = false;
  bool shown = false;
  QString error;
  QHash<QString, QString> secrets;
};

SecretsSession& secretsSession() {
  static SecretsSession current;
  return current;
}

// Every later call would fail the same way (and may wait for the store each time): the store is
// not asked again in this session.
void markStoreUnreachable(const QString& error) {
  if (secretsSession().unreachable)
    return;
  secretsSession().unreachable = true;
  secretsSession().error = error;
}

// Said once, when it first matters: a secret to keep or to read.
void sayStoreUnreachable() {
  if (secretsSession().said)
    return;
  secretsSession().said = true;
  qCWarning(logCategory()) << "The credential store cannot be reached:" << secretsSession().error
                           << "- the results-database password is kept for this session only "
                              "(never in the study file); it has to be entered again in a later "
                              "session unless the store can be reached then";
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
  // Another store: what was known of the previous one does not hold for it.
  secretsSession() = SecretsSession();
  return previous;
}

namespace SessionSecrets {

Kept keep(const QString& name, const QString& secret) {
  if (!secretsSession().unreachable) {
    QString error;
    if (credentialStore().write(name, secret, &error) == CredentialStore::Status::Ok) {
      secretsSession().secrets.remove(name);
      return Kept::InStore;
    }
    markStoreUnreachable(error);
  }
  sayStoreUnreachable();
  secretsSession().secrets.insert(name, secret);
  secretsSession().keptForSession = true;
  return Kept::ForSessionOnly;
}

bool takeSessionOnlyNotice() {
  if (!secretsSession().keptForSession || secretsSession().shown)
    return false;
  secretsSession().shown = true;
  return true;
}

void forget(const QString& name) {
  if (secretsSession().unreachable) {
    // The store may still hold an older entry: this session reads none.
    secretsSession().secrets.insert(name, QString());
    return;
  }
  secretsSession().secrets.remove(name);
  QString error;
  // Nothing to keep, so nothing to say: the next secret to keep says it if it comes to that.
  if (credentialStore().remove(name, &error) == CredentialStore::Status::Failed) {
    markStoreUnreachable(error);
    secretsSession().secrets.insert(name, QString());
  }
}

bool find(const QString& name, QString* secret) {
  const auto kept = secretsSession().secrets.constFind(name);
  if (kept != secretsSession().secrets.constEnd()) {
    if (kept->isNull())
      return false;
    *secret = *kept;
    return true;
  }
  if (!secretsSession().unreachable) {
    QString error;
    switch (credentialStore().read(name, secret, &error)) {
    case CredentialStore::Status::Ok:
      return true;
    case CredentialStore::Status::NotFound:
      return false;
    case CredentialStore::Status::Failed:
      break;
    }
    markStoreUnreachable(error);
  }
  // A password the store may hold cannot be had.
  sayStoreUnreachable();
  return false;
}

} // namespace SessionSecrets

} // namespace QVornaData
