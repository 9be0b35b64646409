// The dock files read without a dock: a sensor group file naming a group beyond the table's 500
// sized the group lists by that number alone (2^31 - 1 empty lists for one line).
#include "logcapture.h"
#include "vornatest.h"

#include "docks/dockfiles.h"

#include <QtCore/QFile>

namespace {

QString groupFile(const char* name, const QByteArray& text) {
  const QString path = QString::fromStdString(vornaTest::scratchFile("dockfiles", name).string());
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(text);
  return path;
}

} // namespace

TEST(DockGroupFile, GroupsBeyondTheTableAreSkippedWithAWarning) {
  using QVornaDockWidgets::DockFiles::kMaxGroups;
  struct Case {
    const char* name;
    QByteArray text;
    int groups;  // the highest group kept
    int longest; // the most sensors of one kept group
    bool warned;
  };
  const Case cases[] = {
      {"largest", "2\t2\n500\t1\n500\t2\n", 500, 2, false},
      {"beyond", "2\t2\n501\t1\n1\t3\n", 1, 1, true},
      {"intmax", "2\t2\n2147483647\t1\n2\t5\n", 2, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vornaTest::LogCapture log;
    const QVornaDockWidgets::DockFiles::GroupFile read =
        QVornaDockWidgets::DockFiles::readGroupFile(groupFile(c.name, c.text), -1);
    ASSERT_TRUE(read.opened);
    EXPECT_EQ(read.groups, c.groups);
    EXPECT_EQ(read.longest, c.longest);
    EXPECT_EQ(read.sensorTexts.size(), c.groups);
    EXPECT_LE(read.sensorTexts.size(), kMaxGroups);
    EXPECT_EQ(log.contains(QStringLiteral("beyond the 500")), c.warned)
        << log.lines.join('\n').toStdString();
  }
}
