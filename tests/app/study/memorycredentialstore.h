#pragma once
// An in-memory credential store for the study tests, put in place of the platform's for the
// lifetime of a ScopedMemoryStore. It can be told to refuse writes, like an unreachable store.

#include "study/credentialstore.h"

#include <QtCore/QMap>

namespace vornaTest {

class MemoryCredentialStore : public QVornaData::CredentialStore {
public:
  QMap<QString, QString> entries;
  bool refuse = false;
  int calls = 0; // reads, writes and removals asked

  Status read(const QString& name, QString* secret, QString* error) override {
    ++calls;
    if (refuse)
      return fail(error);
    if (!entries.contains(name))
      return Status::NotFound;
    *secret = entries.value(name);
    return Status::Ok;
  }
  Status write(const QString& name, const QString& secret, QString* error) override {
    ++calls;
    if (refuse)
      return fail(error);
    entries.insert(name, secret);
    return Status::Ok;
  }
  Status remove(const QString& name, QString* error) override {
    ++calls;
    if (refuse)
      return fail(error);
    return entries.remove(name) ? Status::Ok : Status::NotFound;
  }

private:
  static Status fail(QString* error) {
    if (error)
      *error = QStringLiteral("store refused");
    return Status::Failed;
  }
};

// Installs a fresh in-memory store and restores the previous one when it goes.
class ScopedMemoryStore {
public:
  ScopedMemoryStore() {
    auto owned = std::make_unique<MemoryCredentialStore>();
    store = owned.get();
    previous = QVornaData::setCredentialStore(std::move(owned));
  }
  ~ScopedMemoryStore() { QVornaData::setCredentialStore(std::move(previous)); }
  ScopedMemoryStore(const ScopedMemoryStore&) = delete;
  ScopedMemoryStore& operator=(const ScopedMemoryStore&) = delete;

  MemoryCredentialStore* store;

private:
  std::unique_ptr<QVornaData::CredentialStore> previous;
};

} // namespace vornaTest
