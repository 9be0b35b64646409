// The platform credential store against a real Secret Service. Runs only when
// VORNA_TEST_SECRET_SERVICE=1 says the session bus is a throwaway one with an unlocked keyring
// (scripts/test.sh provides it), so no test ever writes into a user's own keyring.
#include "study/keychaincredentialstore.h"
#include "studydef_test_helpers.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

#include <ostream>

namespace QVornaData {
// Readable failure messages.
void PrintTo(CredentialStore::Status status, std::ostream* os) {
  // Indexed by the numeric value of the status, so the names must stand in the order of the
  // enumerators, and a status added there needs a name here.
  static const char* const names[] = {"Ok", "NotFound", "Failed"};
  *os << names[static_cast<int>(status)];
}
} // namespace QVornaData

using namespace QVornaData;
using Status = CredentialStore::Status;

namespace {

// Only the exact text "1" counts; an unset variable reads as an empty array and leaves the round
// trip skipped.
bool secretServiceOffered() { return qgetenv("VORNA_TEST_SECRET_SERVICE") == "1"; }

// Needs a process without an application object. The round trip test makes its own as a local that
// is gone when it ends, so either order of the two works.
TEST(KeychainCredentialStore, FailsWithoutAnApplicationObject) {
  if (QCoreApplication::instance())
    GTEST_SKIP() << "an application object exists in this process";
  KeychainCredentialStore store;
  QString secret, error;
  EXPECT_EQ(store.read(QStringLiteral("x"), &secret, &error), Status::Failed);
  EXPECT_FALSE(error.isEmpty());
  // The null error pointer checks that a caller who wants no message still gets the status.
  EXPECT_EQ(store.write(QStringLiteral("x"), QStringLiteral("y"), nullptr), Status::Failed);
}

TEST(KeychainCredentialStore, RoundTripsThroughTheSecretService) {
  if (!secretServiceOffered())
    GTEST_SKIP() << "no throwaway Secret Service: run scripts/test.sh, or set "
                    "VORNA_TEST_SECRET_SERVICE=1 inside dbus-run-session with an unlocked "
                    "gnome-keyring-daemon and a temporary HOME";
  // QCoreApplication keeps a reference to argc and uses argv for as long as it lives. Both are
  // declared before it and so outlive it.
  int argc = 1;
  char program[] = "test_study";
  char* argv[] = {program, nullptr};
  QCoreApplication app(argc, argv);

  KeychainCredentialStore store(30000);
  // The scratch folder in the name keeps this entry apart from others. An entry left under the
  // same name would break the first read, which expects NotFound.
  const QString name = QString::fromStdString(vornaTest::scratchDir().string()) +
                       QStringLiteral("/qvornadef.ini#RESULTS_Sql_PassWord");
  QString secret, error;
  EXPECT_EQ(store.read(name, &secret, &error), Status::NotFound) << error.toStdString();
  ASSERT_EQ(store.write(name, QStringLiteral("pw, Ü 1"), &error), Status::Ok)
      << error.toStdString();
  ASSERT_EQ(store.read(name, &secret, &error), Status::Ok) << error.toStdString();
  EXPECT_EQ(secret, QStringLiteral("pw, Ü 1"));
  // A second write under the same name replaces the secret instead of failing or adding another
  // entry.
  ASSERT_EQ(store.write(name, QStringLiteral("second"), &error), Status::Ok);
  ASSERT_EQ(store.read(name, &secret, &error), Status::Ok);
  EXPECT_EQ(secret, QStringLiteral("second"));
  EXPECT_EQ(store.remove(name, &error), Status::Ok) << error.toStdString();
  EXPECT_EQ(store.read(name, &secret, &error), Status::NotFound) << error.toStdString();

  // A study file saved with the platform's store holds no password, and reads it back.
  const QString path = vornaTest::studyFile();
  QVornaDef def;
  def.RESULTS_Sql_PassWord = QStringLiteral("db-secret-42");
  // Starts as true, so the check passes only if saveAll clears it.
  bool failed = true;
  def.saveAll(&failed, path);
  EXPECT_FALSE(failed);
  EXPECT_EQ(vornaTest::fileText(path).find("db-secret-42"), std::string::npos);
  // A fresh record has no password of its own, and the file's text does not show it, so the value
  // read here has to come by way of the store.
  QVornaDef back;
  back.loadFields(&failed, path, true);
  EXPECT_EQ(back.RESULTS_Sql_PassWord, QStringLiteral("db-secret-42"));
  // Resetting def also has to remove its password from the store. The entry's name is the absolute
  // path of the study file, a # and the name of the field.
  def.resetToDefaults(&failed, QString(), false);
  EXPECT_EQ(credentialStore().read(QFileInfo(path).absoluteFilePath() +
                                       QStringLiteral("#RESULTS_Sql_PassWord"),
                                   &secret, &error),
            Status::NotFound);
}

} // namespace
