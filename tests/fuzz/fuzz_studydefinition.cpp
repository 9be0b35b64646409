// Study definition files (INI): read strictly and leniently, and checked and repaired as the
// program does when a study is opened. The credential store is an in-memory one, so a password
// found in the file never reaches the platform's store.
#include "fuzzinput.h"

#include "study/credentialstore.h"
#include "study/qvornadef.h"

#include <map>
#include <memory>

namespace {

class MemoryStore : public QVornaData::CredentialStore {
public:
  Status read(const QString& name, QString* secret, QString*) override {
    const auto it = entries_.find(name);
    if (it == entries_.end())
      return Status::NotFound;
    *secret = it->second;
    return Status::Ok;
  }
  Status write(const QString& name, const QString& secret, QString*) override {
    entries_[name] = secret;
    return Status::Ok;
  }
  Status remove(const QString& name, QString*) override {
    return entries_.erase(name) ? Status::Ok : Status::NotFound;
  }

private:
  std::map<QString, QString> entries_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vornaFuzz::quietDebugOutput();
  static const bool storeSet = [] {
    QVornaData::setCredentialStore(std::make_unique<MemoryStore>());
    return true;
  }();
  (void)storeSet;
  const QString path = QString::fromStdString(vornaFuzz::freshInputFile(data, size, ".ini"));
  vornaFuzz::readerCall([&] {
    bool failed = false;
    QVornaData::QVornaDef strict;
    strict.loadFields(&failed, path, true);
    QVornaData::QVornaDef lenient;
    lenient.loadFields(&failed, path, false);
  });
  // Repairing rewrites the file: last, after the readers have seen it as given.
  vornaFuzz::readerCall([&] {
    QVornaData::QVornaDef def;
    bool incomplete = false;
    int count = 0;
    QString key;
    QString group;
    def.checkAndRepair(&incomplete, &count, &key, &group, path, false);
  });
  return 0;
}
