// The platform's credential store through QtKeychain, its asynchronous jobs run to completion.
#include "study/keychaincredentialstore.h"

#include <qt6keychain/keychain.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>

namespace QVornaData {

namespace {

// Starts `job` (which deletes itself once finished) and waits for it. On a time-out the job is
// left to finish on its own; its result then goes nowhere.
CredentialStore::Status runJob(QKeychain::Job* job, int timeoutMs, QString* secret,
                               QString* error) {
  if (!QCoreApplication::instance()) {
    delete job;
    if (error)
      *error = QStringLiteral("the credential store needs an application object");
    return CredentialStore::Status::Failed;
  }
  job->setAutoDelete(true);
  // Never the library's clear-text fallback file: a secret stays in the credential store or
  // nowhere.
  job->setInsecureFallback(false);

  QEventLoop loop;
  bool done = false;
  CredentialStore::Status status = CredentialStore::Status::Failed;
  QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* finished) {
    done = true;
    if (finished->error() == QKeychain::NoError) {
      status = CredentialStore::Status::Ok;
      if (secret)
        if (auto* reader = qobject_cast<QKeychain::ReadPasswordJob*>(finished))
          *secret = reader->textData();
    } else if (finished->error() == QKeychain::EntryNotFound) {
      status = CredentialStore::Status::NotFound;
    } else if (error) {
      *error = finished->errorString();
    }
    loop.quit();
  });
  QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
  job->start();
  if (!done)
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (!done && error)
    *error = QStringLiteral("the credential store did not answer in time");
  return status;
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(int timeout) : timeoutMs(timeout) {}

CredentialStore::Status KeychainCredentialStore::read(const QString& name, QString* secret,
                                                      QString* error) {
  auto* job = new QKeychain::ReadPasswordJob(QString::fromLatin1(serviceName));
  job->setKey(name);
  return runJob(job, timeoutMs, secret, error);
}

CredentialStore::Status KeychainCredentialStore::write(const QString& name, const QString& secret,
                                                       QString* error) {
  auto* job = new QKeychain::WritePasswordJob(QString::fromLatin1(serviceName));
  job->setKey(name);
  job->setTextData(secret);
  return runJob(job, timeoutMs, nullptr, error);
}

CredentialStore::Status KeychainCredentialStore::remove(const QString& name, QString* error) {
  auto* job = new QKeychain::DeletePasswordJob(QString::fromLatin1(serviceName));
  job->setKey(name);
  return runJob(job, timeoutMs, nullptr, error);
}

} // namespace QVornaData
