#pragma once
// Whether HTML the program writes (log lines, the log file) nests its tags: every element opened
// is closed, in order, and no end tag closes what was never opened.

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <algorithm>
#include <vector>

namespace vornaTest {

// The first fault of the tags of html ("</span> at 12 closes nothing", "<span> at 0 is never
// closed"), empty when they nest. Elements without an end (br, img, ...) need none; those named
// in mayStayOpen may be open at the end, outermost first and all of them (a log file's html and
// body, which the next entries continue).
inline QString htmlNestingFault(const QString& html, const QStringList& mayStayOpen = {}) {
  static const QRegularExpression tag(
      QStringLiteral("<(/?)([A-Za-z][A-Za-z0-9]*)(?:\\s[^<>]*)?(/?)>|<![^<>]*>"));
  static const QStringList voids = {
      QStringLiteral("br"),   QStringLiteral("img"),   QStringLiteral("hr"),
      QStringLiteral("meta"), QStringLiteral("link"),  QStringLiteral("input"),
      QStringLiteral("col"),  QStringLiteral("area"),  QStringLiteral("base"),
      QStringLiteral("wbr"),  QStringLiteral("param"), QStringLiteral("source")};
  struct Open {
    QString name;
    qsizetype at;
  };
  std::vector<Open> open;
  for (const QRegularExpressionMatch& m : tag.globalMatch(html)) {
    if (m.captured(2).isEmpty())
      continue; // <!DOCTYPE ...> or a comment
    const QString name = m.captured(2).toLower();
    if (voids.contains(name) || !m.captured(3).isEmpty())
      continue;
    if (m.captured(1).isEmpty()) {
      open.push_back({name, m.capturedStart(0)});
      continue;
    }
    if (open.empty())
      return QStringLiteral("</%1> at %2 closes nothing").arg(name).arg(m.capturedStart(0));
    if (open.back().name != name)
      return QStringLiteral("</%1> at %2 closes <%3> opened at %4")
          .arg(name)
          .arg(m.capturedStart(0))
          .arg(open.back().name)
          .arg(open.back().at);
    open.pop_back();
  }
  QStringList left;
  for (const Open& o : open)
    left << o.name;
  if (left == mayStayOpen)
    return {};
  for (size_t i = 0; i < open.size(); ++i)
    if (qsizetype(i) >= mayStayOpen.size() || mayStayOpen.at(qsizetype(i)) != open[i].name)
      return QStringLiteral("<%1> at %2 is never closed").arg(open[i].name).arg(open[i].at);
  return QStringLiteral("<%1> was closed before the end").arg(mayStayOpen.at(left.size()));
}

// The first fault of a log file written by the log dock: its header, then entries whose tags
// nest, the document and its body left open for the next entries.
inline QString logFileFault(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return QStringLiteral("cannot read ") + path;
  const QString html = QString::fromUtf8(file.readAll());
  if (!html.startsWith(QLatin1String("<!DOCTYPE")))
    return QStringLiteral("no document type at the start");
  const QString fault = htmlNestingFault(html, {QStringLiteral("html"), QStringLiteral("body")});
  if (fault.isEmpty())
    return {};
  // The place with some text around it, so a failing test shows the entry.
  static const QRegularExpression at(QStringLiteral(" at (\\d+)"));
  const QRegularExpressionMatch m = at.match(fault);
  const qsizetype where = m.hasMatch() ? m.captured(1).toLongLong() : 0;
  return fault + QStringLiteral(": ") + html.mid(std::max<qsizetype>(0, where - 80), 200);
}

} // namespace vornaTest
