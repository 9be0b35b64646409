#pragma once
// Where the study definitions keep their secrets (the results-database password): the platform's
// credential store, never the study file. An interface, so that tests can put an in-memory store
// in place of the platform's.

#include <QtCore/QString>

#include <memory>

namespace QVornaData {

class CredentialStore {
public:
  enum class Status { Ok, NotFound, Failed };

  virtual ~CredentialStore();

  // The secret stored under `name` into *secret. NotFound when there is none; Failed when the store
  // cannot be reached (then *error, if given, says why; it never holds a secret).
  virtual Status read(const QString& name, QString* secret, QString* error) = 0;
  // Stores `secret` under `name`, replacing an earlier one.
  virtual Status write(const QString& name, const QString& secret, QString* error) = 0;
  // Removes the entry `name`; NotFound when there was none.
  virtual Status remove(const QString& name, QString* error) = 0;
};

// The process-wide store the study definitions use: the platform's (QtKeychain) unless replaced.
// Used from the GUI thread only.
CredentialStore& credentialStore();

// Puts `store` in place of the current process-wide store and returns the one it replaces (null
// while the platform's store has not been created yet). A null `store` brings back the
// platform's store.
std::unique_ptr<CredentialStore> setCredentialStore(std::unique_ptr<CredentialStore> store);

// The study definitions' secrets for the session (the process, or until the store is replaced).
// A store that cannot be reached is said once, in the log; from then on it is not asked again,
// and what it could not take is kept in memory until the session ends, never in a file.
namespace SessionSecrets {

enum class Kept { InStore, ForSessionOnly };

// Keeps `secret` under `name`: in the store when it can be reached, else for the session.
Kept keep(const QString& name, const QString& secret);
// Removes the entry `name`. Nothing is lost when the store cannot be reached, so that is not
// reported (there is no secret to keep).
void forget(const QString& name);
// True once per session: when first asked after a secret was kept for the session only, so that
// the user who entered it is told so on screen once (the log says it in any case).
bool takeSessionOnlyNotice();
// The secret kept under `name` into *secret; false when there is none (or the store cannot be
// reached).
bool find(const QString& name, QString* secret);

} // namespace SessionSecrets

} // namespace QVornaData
