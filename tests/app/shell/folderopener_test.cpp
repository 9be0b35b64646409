// Opening a folder with the folder opener of the settings: an opener that cannot start or that
// ends with a failing status, a missing folder and an unset opener are each told in one box that
// names what failed; an opener that succeeds says nothing.
#include "shell/browseropen.h"
#include "shell/userdialogs.h"

#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>

namespace {

TEST(FolderOpener, AFailingOpenerOrFolderIsToldInABoxNamingIt) {
  vornaTest::application();
  const QString folder = QString::fromStdString(vornaTest::scratchDir().string());
  const struct Case {
    const char* command;
    QString folder;
    const char* said; // a part of the box's text; empty: no box
  } cases[] = {
      {"true", folder, ""},
      {"false", folder, "ended with status 1"},
      {"sh -c \"exit 3\" opener", folder, "ended with status 3"},
      {"/nonexistent/opener", folder, "could not be started"},
      {"  ", folder, "is not set"},
      {"true", folder + QStringLiteral("/missing"), "does not exist"},
      {"true", QString(), "No folder is chosen yet"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    QStringList texts;
    QStringList titles;
    const auto previous =
        QVornaUi::setResponder([&](QMessageBox::Icon, const QString& title, const QString& text,
                                   QMessageBox::StandardButtons) {
          texts << text;
          titles << title;
          return QMessageBox::Ok;
        });
    const bool started = QVornaUi::openFolderWith(nullptr, QStringLiteral("Explore study folder"),
                                                  QLatin1String(c.command), c.folder);
    if (started)
      // The opener's end is reported when it comes; a succeeding one reports nothing.
      vornaTest::waitFor([&] { return !texts.isEmpty(); }, *c.said ? 10000 : 500);
    QVornaUi::setResponder(previous);
    if (!*c.said) {
      EXPECT_TRUE(started);
      EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
      continue;
    }
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(QLatin1String(c.said))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(QDir::toNativeSeparators(c.folder))) << texts[0].toStdString();
    EXPECT_EQ(titles[0], QStringLiteral("Explore study folder"));
  }
}

} // namespace
