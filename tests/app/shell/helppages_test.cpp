// The program's user guide: every help page a message of the program names exists in the help
// file the build makes, each road has its page linked from the start page, links lead to pages of
// the guide, and the menu paths and control names a page tells the user to click are the ones
// the program shows.
#include "dialogs/qvornaconfigurestudydialog.h"
#include "formats/timingset.h"
#include "mainwindow/qvornamain.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QUrl>
#include <QtCore/QXmlStreamReader>
#include <QtGui/QAction>
#include <QtHelp/QHelpEngineCore>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <filesystem>
#include <fstream>
#include <map>

namespace helpPagesTest {

namespace fs = std::filesystem;

QString q(const fs::path& p) { return QString::fromStdString(p.string()); }

QString readText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return QString::fromUtf8(file.readAll());
}

// A text as the user reads it: without the mnemonic marks ("&&" is one "&"), with runs of
// white space as one blank and none at the ends.
QString shown(QString text) {
  text.replace(QLatin1String("&&"), QString(QChar(0x1)));
  text.remove(QLatin1Char('&'));
  text.replace(QChar(0x1), QLatin1Char('&'));
  return text.simplified();
}

// The string literals of C++ source text, adjacent literals joined as the compiler joins them
// (also across comments and line breaks), escapes resolved. Comments and character literals are
// skipped, so quotes in them start no literal.
QStringList cppStringLiterals(const QString& source) {
  QStringList literals;
  const qsizetype n = source.size();
  qsizetype i = 0;
  QString current;
  bool open = false; // a literal ended and the next token may continue it
  const auto flush = [&] {
    if (open)
      literals << current;
    current.clear();
    open = false;
  };
  while (i < n) {
    const QChar c = source.at(i);
    if (c.isSpace()) {
      ++i;
      continue;
    }
    if (c == QLatin1Char('/') && i + 1 < n && source.at(i + 1) == QLatin1Char('/')) {
      while (i < n && source.at(i) != QLatin1Char('\n'))
        ++i;
      continue;
    }
    if (c == QLatin1Char('/') && i + 1 < n && source.at(i + 1) == QLatin1Char('*')) {
      const qsizetype end = source.indexOf(QLatin1String("*/"), i + 2);
      i = end < 0 ? n : end + 2;
      continue;
    }
    if (c == QLatin1Char('"')) {
      const bool raw = i > 0 && source.at(i - 1) == QLatin1Char('R');
      if (raw) {
        const qsizetype paren = source.indexOf(QLatin1Char('('), i + 1);
        if (paren < 0)
          break;
        const QString closing =
            QLatin1Char(')') + source.mid(i + 1, paren - i - 1) + QLatin1Char('"');
        const qsizetype end = source.indexOf(closing, paren + 1);
        if (end < 0)
          break;
        current += source.mid(paren + 1, end - paren - 1);
        i = end + closing.size();
        open = true;
        continue;
      }
      ++i;
      while (i < n && source.at(i) != QLatin1Char('"')) {
        QChar ch = source.at(i);
        if (ch == QLatin1Char('\\') && i + 1 < n) {
          const QChar e = source.at(++i);
          ch = e == QLatin1Char('n')   ? QChar(QLatin1Char('\n'))
               : e == QLatin1Char('t') ? QChar(QLatin1Char('\t'))
                                       : e;
        }
        current += ch;
        ++i;
      }
      ++i;
      open = true;
      continue;
    }
    if (c == QLatin1Char('\'')) {
      // A digit separator (1'000) is no character literal.
      if (i > 0 && source.at(i - 1).isLetterOrNumber()) {
        ++i;
        continue;
      }
      ++i;
      while (i < n && source.at(i) != QLatin1Char('\'')) {
        if (source.at(i) == QLatin1Char('\\'))
          ++i;
        ++i;
      }
      ++i;
      flush();
      continue;
    }
    flush();
    ++i;
  }
  flush();
  return literals;
}

// The texts of a Qt Designer form: every string property and attribute, rich text as it reads
// ("<b>Dataformat:</b>" shows "Dataformat:").
QStringList uiStrings(const QString& path) {
  static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
  QStringList texts;
  QXmlStreamReader xml(readText(path));
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("string"))
      texts << xml.readElementText().remove(tag);
  return texts;
}

// Every text of the program's sources: C++ literals and form strings.
QStringList programTexts() {
  QStringList texts;
  QDirIterator it(q(vornaTest::sourceDir() / "app"),
                  {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.inc"),
                   QStringLiteral("*.ui")},
                  QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    texts << (path.endsWith(QLatin1String(".ui")) ? uiStrings(path)
                                                  : cppStringLiterals(readText(path)));
  }
  return texts;
}

// The help pages a text sends the reader to: the quoted names after "help page(s)" or
// "documentation page(s)".
QStringList helpReferences(const QString& text) {
  static const QRegularExpression reference(
      QStringLiteral(R"re((?:help|documentation)\s+pages?\s*((?:"[^"]*"\s*(?:,|and|or)?\s*)+))re"),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression quoted(QStringLiteral(R"re("([^"]*)")re"));
  QStringList names;
  for (auto match = reference.globalMatch(text); match.hasNext();)
    for (auto name = quoted.globalMatch(match.next().captured(1)); name.hasNext();)
      names << name.next().captured(1);
  return names;
}

// One page of the guide as the help file holds it.
struct Page {
  QString title;               // its <title>
  QStringList links;           // href targets
  QStringList menuPaths;       // texts of <span class="menu">
  QStringList controls;        // texts of <span class="ui">
  QStringList unmarkedMenuish; // running text that reads like a menu path but is not marked
  QString xmlError;
};

Page parsePage(const QByteArray& html) {
  Page page;
  QXmlStreamReader xml(html);
  QString spanClass;
  QString spanText;
  int spanDepth = 0;
  while (!xml.atEnd()) {
    const auto token = xml.readNext();
    if (token == QXmlStreamReader::StartElement) {
      if (xml.name() == QLatin1String("title"))
        page.title = xml.readElementText().simplified();
      else if (xml.name() == QLatin1String("a"))
        page.links << xml.attributes().value(QLatin1String("href")).toString();
      else if (xml.name() == QLatin1String("span")) {
        if (spanDepth == 0) {
          spanClass = xml.attributes().value(QLatin1String("class")).toString();
          spanText.clear();
        }
        ++spanDepth;
      }
    } else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("span")) {
      if (--spanDepth == 0) {
        if (spanClass == QLatin1String("menu"))
          page.menuPaths << spanText.simplified();
        else if (spanClass == QLatin1String("ui"))
          page.controls << spanText.simplified();
      }
    } else if (token == QXmlStreamReader::Characters) {
      if (spanDepth > 0)
        spanText += xml.text();
      else if (xml.text().contains(QLatin1String(" > ")) || xml.text().contains(QChar(0x203A)))
        page.unmarkedMenuish << xml.text().toString().simplified();
    }
  }
  if (xml.hasError())
    page.xmlError =
        xml.errorString() + QStringLiteral(" at line ") + QString::number(xml.lineNumber());
  return page;
}

// The guide as the build made it: the table of contents of the help project, and each page read
// back from the compressed help file beside the test programs.
struct Guide {
  QString helpNamespace;
  std::map<QString, QString> tocTitles; // page file -> title in the table of contents
  QStringList projectFiles;             // the files the project puts into the help file
  QStringList keywordRefs;              // the pages the index's keywords open
  std::map<QString, Page> pages;        // page file -> page, for the pages the help file holds
  QString error;

  // The titles of pages that are in the help file under the title the contents give them.
  QSet<QString> presentTitles() const {
    QSet<QString> titles;
    for (const auto& [file, title] : tocTitles) {
      const auto page = pages.find(file);
      if (page != pages.end() && page->second.title == title)
        titles << title;
    }
    return titles;
  }
};

const Guide& guide() {
  static const Guide built = [] {
    vornaTest::application();
    Guide g;
    const QString project = q(vornaTest::sourceDir() / "resources" / "help" / "qvorna.qhp");
    QXmlStreamReader xml(readText(project));
    while (!xml.atEnd()) {
      if (xml.readNext() != QXmlStreamReader::StartElement)
        continue;
      if (xml.name() == QLatin1String("section"))
        g.tocTitles[xml.attributes().value(QLatin1String("ref")).toString()] =
            xml.attributes().value(QLatin1String("title")).toString();
      else if (xml.name() == QLatin1String("keyword"))
        g.keywordRefs << xml.attributes().value(QLatin1String("ref")).toString();
      else if (xml.name() == QLatin1String("file"))
        g.projectFiles << xml.readElementText().trimmed();
    }
    const QString helpFile = QDir(QCoreApplication::applicationDirPath())
                                 .filePath(QStringLiteral("vornaHelp/QVorna_en.qch"));
    if (!QFileInfo::exists(helpFile)) {
      g.error = QStringLiteral("no help file at ") + helpFile;
      return g;
    }
    g.helpNamespace = QHelpEngineCore::namespaceName(helpFile);
    const fs::path scratch = vornaTest::scratchDir() / "helppages";
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    QHelpEngineCore engine(q(scratch / "guide.qhc"));
    engine.setReadOnly(false); // the scratch collection registers the help file
    if (!engine.setupData() || !engine.registerDocumentation(helpFile)) {
      g.error = QStringLiteral("help file not readable: ") + engine.error();
      return g;
    }
    for (const QString& file : g.projectFiles) {
      const QByteArray data =
          engine.fileData(QUrl(QStringLiteral("qthelp://%1/VORNA/%2").arg(g.helpNamespace, file)));
      if (!data.isEmpty())
        g.pages[file] = parsePage(data);
    }
    return g;
  }();
  return built;
}

// The action a menu path names in the menu bar ("Settings > Analysis > ECG"), or null.
QAction* menuAction(const QMenuBar* bar, const QString& path) {
  const QStringList steps = path.split(QStringLiteral(" > "));
  QList<QAction*> level = bar->actions();
  QAction* found = nullptr;
  for (const QString& step : steps) {
    found = nullptr;
    for (QAction* action : level)
      if (!action->isSeparator() && shown(action->text()) == step.simplified()) {
        found = action;
        break;
      }
    if (!found)
      return nullptr;
    level = found->menu() ? found->menu()->actions() : QList<QAction*>();
  }
  return found;
}

// The reference finder reads the program's messages as the user does: literals joined across
// lines and comments, escapes resolved, one or several quoted page names.
TEST(HelpPages, ReferencesAreFoundInTheProgramsTexts) {
  const QString source =
      QStringLiteral("x = tr(\"Please read the documentation pages  \\\"3.14 \" // split\n"
                     "       \"marker analysis\\\"and \\\"3.3 analysis procedure\\\" \"\n"
                     "       /* c */ \"for more details.\"); char q = '\"'; int n = 1'000;\n"
                     "y = QStringLiteral(\"see the help page \\\"Workspaces\\\".\");");
  const QStringList literals = cppStringLiterals(source);
  ASSERT_EQ(literals.size(), 2) << literals.join('|').toStdString();
  EXPECT_EQ(literals[0], "Please read the documentation pages  \"3.14 marker analysis\"and \"3.3 "
                         "analysis procedure\" for more details.");
  const struct {
    QString text;
    QStringList names;
  } cases[] = {
      {literals[0], {"3.14 marker analysis", "3.3 analysis procedure"}},
      {literals[1], {"Workspaces"}},
      {"the Help pages \"A\", \"B\" and \"C\" say more", {"A", "B", "C"}},
      {"Open the help viewer", {}},
      {"a page \"Not a help reference\"", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(helpReferences(c.text), c.names) << c.text.toStdString();
}

// Every help page a message names is a page of the help file, under that title.
TEST(HelpPages, EveryPageAMessageNamesIsInTheHelpFile) {
  const Guide& g = guide();
  ASSERT_TRUE(g.error.isEmpty()) << g.error.toStdString();
  const QSet<QString> titles = g.presentTitles();
  QStringList references;
  for (const QString& text : programTexts())
    references << helpReferences(text);
  // The startle analysis's message for a missing timing file names two pages.
  EXPECT_GE(references.size(), 2);
  for (const QString& name : references)
    EXPECT_TRUE(titles.contains(name)) << "a message names the help page \"" << name.toStdString()
                                       << "\", which the help file does not hold";
}

// One page per road of the program, each in the help file and linked from the start page; every
// page of the folder goes into the help file; every link and index keyword leads to one of its
// pages.
TEST(HelpPages, EachRoadHasItsPageLinkedFromTheStartPage) {
  const Guide& g = guide();
  ASSERT_TRUE(g.error.isEmpty()) << g.error.toStdString();
  ASSERT_EQ(g.helpNamespace, "org.qvorna.help");
  const QSet<QString> titles = g.presentTitles();
  const std::map<QString, QString> roads = {
      {"study-setup.html", "Setting up a study"},
      {"opening-recordings.html", "Opening recordings and timing files"},
      {"erp-erf-stages.html", "ERP/ERF analysis stages"},
      {"ecg.html", "ECG analysis"},
      {"eda.html", "EDA analysis"},
      {"startle.html", "Startle analysis"},
      {"marker.html", "Marker analysis"},
      {"statistics.html", "Statistics and R"},
      {"workspaces.html", "Workspaces"},
      {"scalp-maps.html", "Scalp maps"},
  };
  ASSERT_TRUE(g.pages.count("index.html"));
  const QStringList startLinks = g.pages.at("index.html").links;
  for (const auto& [file, title] : roads) {
    EXPECT_TRUE(titles.contains(title)) << title.toStdString();
    EXPECT_EQ(g.tocTitles.count(file) ? g.tocTitles.at(file) : QString(), title);
    EXPECT_TRUE(startLinks.contains(file)) << "the start page does not link " << file.toStdString();
  }
  // A page in the folder but not in the project would be missing from the help file.
  const QDir folder(q(vornaTest::sourceDir() / "resources" / "help"));
  for (const QString& file : folder.entryList({QStringLiteral("*.html")}, QDir::Files)) {
    EXPECT_TRUE(g.projectFiles.contains(file)) << file.toStdString();
    EXPECT_TRUE(g.pages.count(file)) << "not in the help file: " << file.toStdString();
  }
  for (const QString& ref : g.keywordRefs)
    EXPECT_TRUE(g.pages.count(ref)) << "an index keyword opens " << ref.toStdString();
  for (const auto& [file, page] : g.pages) {
    EXPECT_TRUE(page.xmlError.isEmpty())
        << file.toStdString() << ": " << page.xmlError.toStdString();
    EXPECT_TRUE(g.tocTitles.count(file)) << "no contents entry for " << file.toStdString();
    for (const QString& link : page.links) {
      const QString target = link.section(QLatin1Char('#'), 0, 0);
      EXPECT_TRUE(g.pages.count(target))
          << file.toStdString() << " links " << link.toStdString() << ", not a page of the help";
    }
  }
}

// A user follows the guide click by click: each menu path it gives is a path of the main
// window's menu bar, each control or window it names is a text the program shows, and no menu
// path in the running text escapes these checks.
TEST(HelpPages, MenusAndControlsAreTheOnesTheProgramShows) {
  const Guide& g = guide();
  ASSERT_TRUE(g.error.isEmpty()) << g.error.toStdString();
  auto window = vornaTest::mainWindow();
  const QMenuBar* bar = window->menuBar();
  ASSERT_NE(bar, nullptr);
  // The program's texts as shown (mnemonics and surrounding blanks are not part of a name).
  QSet<QString> texts;
  for (const QString& text : programTexts())
    texts << shown(text);
  int paths = 0;
  int controls = 0;
  for (const auto& [file, page] : g.pages) {
    for (const QString& path : page.menuPaths) {
      ++paths;
      EXPECT_NE(menuAction(bar, path), nullptr)
          << file.toStdString() << ": no menu entry \"" << path.toStdString() << "\"";
    }
    for (const QString& control : page.controls) {
      ++controls;
      EXPECT_TRUE(texts.contains(control))
          << file.toStdString() << ": the program shows no \"" << control.toStdString() << "\"";
    }
    for (const QString& text : page.unmarkedMenuish)
      ADD_FAILURE() << file.toStdString() << ": unchecked menu path in \"" << text.toStdString()
                    << "\"";
  }
  // The guide walks through the menus and dialogs: far more than a handful of each.
  EXPECT_GE(paths, 40);
  EXPECT_GE(controls, 150);
  // The path the old start page gave does not exist; its real name does.
  EXPECT_EQ(menuAction(bar, QStringLiteral("File > Open")), nullptr);
  EXPECT_NE(menuAction(bar, QStringLiteral("File > Open datafile")), nullptr);
}

// The tabs of the study dialog's MARKER page the guide names are the ones the dialog shows in
// one of its modes: the form's own tab titles are replaced when the page is laid out.
TEST(HelpPages, TheMarkerTabsItNamesAreTheOnesTheDialogShows) {
  auto window = vornaTest::mainWindow();
  QVornaDialogs::QVornaConfigureStudyDialog* dialog = window->configureStudyDialog.get();
  ASSERT_NE(dialog, nullptr);
  QSet<QString> shownTabs;
  for (int mode = 0; mode < dialog->MARKERAnalysisModeCombo->count(); ++mode)
    for (int type = 0; type < dialog->MARKERAnalysisTypeCombo->count(); ++type) {
      dialog->MARKERAnalysisModeCombo->setCurrentIndex(mode);
      dialog->MARKERAnalysisTypeCombo->setCurrentIndex(type);
      // Also where the index did not change: the form's unlaid tabs do not count.
      dialog->OnMARKERAnalysisTypeCombo(dialog->MARKERAnalysisTypeCombo->currentText());
      for (int i = 0; i < dialog->markerTabWidget->count(); ++i)
        shownTabs << shown(dialog->markerTabWidget->tabText(i));
    }
  ASSERT_TRUE(shownTabs.contains(QStringLiteral("Modify")));
  // "the <span class="ui">X</span> tab" and "tab <span class="ui">X</span>".
  static const QRegularExpression named(QStringLiteral(
      R"re(<span class="ui">([^<]*)</span>\s+tab\b|\btab\s+<span class="ui">([^<]*)</span>)re"));
  const QString page = readText(q(vornaTest::sourceDir() / "resources" / "help" / "marker.html"));
  int tabs = 0;
  for (auto m = named.globalMatch(page); m.hasNext();) {
    const QRegularExpressionMatch match = m.next();
    const QString tab =
        (match.captured(1).isEmpty() ? match.captured(2) : match.captured(1)).simplified();
    ++tabs;
    EXPECT_TRUE(shownTabs.contains(tab)) << "the guide names a MARKER tab \"" << tab.toStdString()
                                         << "\" that the dialog does not show";
  }
  EXPECT_GE(tabs, 3);
}

// The guide's example of a timing file is one the program reads, with the lists, codes and times
// the guide says it holds.
TEST(HelpPages, TheTimingFileExampleReadsAsATimingFile) {
  const QString page =
      readText(q(vornaTest::sourceDir() / "resources" / "help" / "opening-recordings.html"));
  static const QRegularExpression example(
      QStringLiteral(R"re(<pre class="timing-file">(.*?)</pre>)re"),
      QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch match = example.match(page);
  ASSERT_TRUE(match.hasMatch()) << "no timing file example";
  const QString text = match.captured(1);
  EXPECT_FALSE(text.contains(QLatin1Char('&'))) << "the example holds markup";
  const fs::path path = vornaTest::scratchDir() / "helppages-example.t";
  {
    std::ofstream out(path, std::ios::binary);
    out << text.toStdString();
  }
  vornaFileTypes::vornaTimingSet set;
  ASSERT_TRUE(set.read(vornaIo::vornaString(path.string())));
  ASSERT_EQ(set.conditions.size(), 1u);
  ASSERT_EQ(set.conditions.count("probes"), 1u);
  const auto& segments = set.conditions.at("probes");
  ASSERT_EQ(segments.size(), 3u);
  const struct {
    int code;
    double start, end;
  } expected[] = {{1, 12.5, 12.6}, {2, 30.25, 30.35}, {1, 47.0, 47.1}};
  for (std::size_t i = 0; i < segments.size(); ++i) {
    EXPECT_EQ(segments[i].conditionCode, expected[i].code) << i;
    EXPECT_DOUBLE_EQ(segments[i].start, expected[i].start) << i;
    EXPECT_DOUBLE_EQ(segments[i].end, expected[i].end) << i;
  }
}

// The timing editor only shows segments (its cells take no edits and it writes nothing): no
// sentence of the guide that sends the user there says it edits or corrects them. The window's
// own title, a text the program shows, is left out of the check.
TEST(HelpPages, TheTimingEditorIsDescribedAsShowingSegments) {
  static const QRegularExpression sentence(
      QStringLiteral(R"re(<(li|p)>((?:(?!</?(?:li|p)>).)*?Timing editor</span>.*?)</\1>)re"),
      QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression uiSpan(QStringLiteral(R"re(<span class="ui">.*?</span>)re"),
                                         QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression claims(QStringLiteral(R"re(\b(edit|correct)(s|ed|ing)?\b)re"),
                                         QRegularExpression::CaseInsensitiveOption);
  int found = 0;
  const QDir dir(q(vornaTest::sourceDir() / "resources" / "help"));
  for (const QString& file : dir.entryList({QStringLiteral("*.html")})) {
    const QString page = readText(dir.filePath(file));
    for (auto it = sentence.globalMatch(page); it.hasNext();) {
      QString text = it.next().captured(2);
      text.remove(uiSpan);
      ++found;
      EXPECT_FALSE(text.contains(claims)) << file.toStdString() << ": " << text.toStdString();
    }
  }
  EXPECT_GE(found, 2);
}

// Differences and averages go to the study's "STATS", the pointwise ANOVA to "stats/STATS" and
// "cavg/CAVG": folders whose names differ only by case, so the statistics page names each.
TEST(HelpPages, TheStatisticsPageNamesTheFolderOfEachOutput) {
  const QString page =
      readText(q(vornaTest::sourceDir() / "resources" / "help" / "statistics.html"));
  ASSERT_FALSE(page.isEmpty());
  for (const char* folder : {"STATS", "stats/STATS", "cavg/CAVG", "stats/STATS-0001"})
    EXPECT_TRUE(page.contains(QStringLiteral("<code>%1</code>").arg(QLatin1String(folder))))
        << folder;
}

} // namespace helpPagesTest
