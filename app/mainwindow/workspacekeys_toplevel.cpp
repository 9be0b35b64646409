// The workspace file's general section: the window's geometry, study, data format, analysis
// type and layout. Apart from the other tables, which need no window.
#include "mainwindow/qvornamain.h"
#include "mainwindow/workspacekeys.h"

namespace QVornaMainWindow::Workspace {

const std::vector<TopLevelKey>& topLevelKeys() {
  static const std::vector<TopLevelKey> table = {
      {"pos", Kind::Point, QPoint(200, 200), ReadWrite, [](QVornaMain& w) { return w.pos(); },
       [](QVornaMain&, TopLevelState& s, const QVariant& v) { s.pos = v.toPoint(); }},
      {"size", Kind::Size, QSize(600, 600), ReadWrite, [](QVornaMain& w) { return w.size(); },
       [](QVornaMain&, TopLevelState& s, const QVariant& v) { s.size = v.toSize(); }},
      {"ShowCentralWidget", Kind::Flag, true, ReadWrite,
       [](QVornaMain& w) { return w.isActionChecked(QStringLiteral("ShowCentralWidget")); },
       [](QVornaMain& w, TopLevelState& s, const QVariant& v) {
         w.setActionCheck(QStringLiteral("ShowCentralWidget"), v.toBool(), true);
         // The window takes its geometry before the study folder, whose check may ask.
         w.placeWithinScreen(s.pos, s.size);
       }},
      {"StudyFolder", Kind::Text, QString(), ReadWrite, [](QVornaMain& w) { return w.studyFolder; },
       [](QVornaMain& w, TopLevelState&, const QVariant& v) {
         if (!v.toString().isEmpty())
           w.selectStudyFolder(v.toString());
       }},
      {"DataFormat", Kind::Int, 6, ReadWrite, [](QVornaMain& w) { return w.currentDataFormat(); },
       [](QVornaMain& w, TopLevelState&, const QVariant& v) { w.setDataFormat(v.toInt(), true); }},
      {"AnalysisType", Kind::Int, 0, ReadWrite,
       [](QVornaMain& w) { return w.currentAnalysisType(); },
       [](QVornaMain& w, TopLevelState&, const QVariant& v) {
         w.setAnalysisType(v.toInt(), true);
       }},
      {"VornaState", Kind::Bytes, QByteArray(), ReadWrite,
       [](QVornaMain& w) { return w.saveState(2); },
       [](QVornaMain&, TopLevelState& s, const QVariant& v) { s.layout = v.toByteArray(); }},
  };
  return table;
}

} // namespace QVornaMainWindow::Workspace
