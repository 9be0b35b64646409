// Asking through the named-button question and the number input: a named-button responder answers
// by text, the plain responder stands in for both when it is the only one installed, and a
// proposed file that exists is taken without asking.
#include "shell/channelconfiglookup.h"
#include "shell/userdialogs.h"

#include "vornatest.h"

namespace {

const QList<QVornaUi::NamedButton> kButtons = {{"Left", QMessageBox::AcceptRole},
                                               {"Right", QMessageBox::AcceptRole},
                                               {"None", QMessageBox::AcceptRole},
                                               {"Stop", QMessageBox::RejectRole}};

TEST(NamedButtons, TheNamedResponderAnswersByText) {
  QStringList seen;
  const auto previous = QVornaUi::setNamedButtonResponder(
      [&](QMessageBox::Icon, const QString&, const QString& text, const QStringList& buttons) {
        seen = buttons;
        // The question goes in front of the button texts, so one comparison covers both and also
        // the order of the buttons.
        seen.prepend(text);
        return QStringLiteral("Right");
      });
  EXPECT_EQ(QVornaUi::askWithNamedButtons(nullptr, QMessageBox::Question, "t", "Which way?",
                                          kButtons, "Left"),
            QStringLiteral("Right"));
  EXPECT_EQ(seen, (QStringList{"Which way?", "Left", "Right", "None", "Stop"}));
  QVornaUi::setNamedButtonResponder(previous);
}

TEST(NamedButtons, ThePlainResponderAcceptsTheDefaultOrRejects) {
  struct Case {
    QMessageBox::StandardButton answer;
    const char* defaultButton;
    const char* chosen;
  };
  // Ok picks the named default, "None"; with no default named it picks the first accepting button,
  // "Left". Cancel picks the rejecting button, "Stop", even though a default is named.
  for (const Case& c : {Case{QMessageBox::Ok, "None", "None"}, Case{QMessageBox::Ok, "", "Left"},
                        Case{QMessageBox::Cancel, "None", "Stop"}}) {
    const auto previous =
        QVornaUi::setResponder([&](QMessageBox::Icon, const QString&, const QString&,
                                   QMessageBox::StandardButtons) { return c.answer; });
    EXPECT_EQ(QVornaUi::askWithNamedButtons(nullptr, QMessageBox::Question, "t", "q", kButtons,
                                            QString::fromLatin1(c.defaultButton)),
              QLatin1String(c.chosen));
    // Only the plain responder: a number input takes its initial value.
    EXPECT_EQ(QVornaUi::askDouble(nullptr, "t", "n", 12.5, -100, 100, 2, 1), 12.5);
    // Restored within the loop, because the lambda refers to this pass's case.
    QVornaUi::setResponder(previous);
  }
  const auto previous = QVornaUi::setDoubleResponder(
      [](const QString&, const QString& label, double value) -> std::optional<double> {
        // An empty optional stands for a cancelled input and must reach the caller as such; any
        // other label doubles the value, so 4.0 comes back as 8.0 and not as the initial value.
        if (label == QLatin1String("cancel"))
          return std::nullopt;
        return value * 2;
      });
  EXPECT_EQ(QVornaUi::askDouble(nullptr, "t", "n", 4.0, -100, 100, 2, 1), 8.0);
  EXPECT_FALSE(QVornaUi::askDouble(nullptr, "t", "cancel", 4.0, -100, 100, 2, 1).has_value());
  QVornaUi::setDoubleResponder(previous);
}

TEST(FindFileOrAsk, AnExistingFileIsTakenWithoutAsking) {
  // The file must really exist on disk, as its existence is what makes the question unnecessary.
  const std::filesystem::path path = vornaTest::scratchFile("findfileorask", "S01.pmg");
  vornaTest::writeBytes(path, "A1 1 2 3 4 5 6\n");
  int asked = 0;
  const auto previous =
      QVornaUi::setFileResponder([&](const QString&, const QString&, const QString&) {
        ++asked;
        // An empty path is how the responder says that the choice was cancelled.
        return QString();
      });
  QString name = QStringLiteral("unchanged");
  QString folder = QStringLiteral("unchanged");
  const QString proposed = QString::fromStdString(path.string());
  EXPECT_EQ(findFileOrAsk(name, folder, proposed, "/", "c", "f"), proposed);
  EXPECT_EQ(name, QStringLiteral("S01.pmg"));
  // The folder comes back with its closing slash.
  EXPECT_TRUE(folder.endsWith(QStringLiteral("findfileorask/")));
  EXPECT_EQ(asked, 0);
  name = folder = QStringLiteral("unchanged");
  // With "x" added the path names a file this test never wrote, so the responder is asked once,
  // and its cancelled choice gives an empty result.
  EXPECT_TRUE(findFileOrAsk(name, folder, proposed + "x", "/", "c", "f").isEmpty());
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(name, QStringLiteral("unchanged")) << "a cancelled choice leaves the outputs";
  QVornaUi::setFileResponder(previous);
}

} // namespace
