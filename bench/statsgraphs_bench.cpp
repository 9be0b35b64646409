// The statistics dialog's in-program graph: four grouping factors (3 x 3 panels of 4 x 2 cells)
// of a 2,880-row data table, from "Graph" (reading the table, cell statistics, drawing, the SVG
// file) to the picture shown on the statistics view; target under 300 ms. Then loading a result
// file of 1,000 documents into the dialog; target under 100 ms. The peer,
// statsgraphs_r_timing.R, computes the same cell means with aggregate and draws the nine panels
// with barplot into svg(). Figures are the median of five runs after one unmeasured run.
#include "benchguiapp.h"
#include "dialogs/qvornastatsdialog.h"
#include "document/qvornastatsview.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QLoggingCategory>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// subject A(4) B(2) C(3) D(3) dv: every subject in every one of the 72 cells, 40 subjects.
void writeTable(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
    return;
  QTextStream out(&file);
  out << "subject\tA\tB\tC\tD\tdv\n";
  unsigned state = 95;
  for (int s = 1; s <= 40; ++s)
    for (int a = 1; a <= 4; ++a)
      for (int b = 1; b <= 2; ++b)
        for (int c = 1; c <= 3; ++c)
          for (int d = 1; d <= 3; ++d) {
            state = state * 1103515245u + 12345u;
            const double noise = double(state >> 8 & 0xFFFF) / 65536.0;
            out << s << '\t' << a << '\t' << b << '\t' << c << '\t' << d << '\t'
                << a + 0.5 * b - 0.3 * c + 0.2 * d + noise << '\n';
          }
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
  BenchGuiApp app(argc, argv);
  // The cell statistics' diagnostic printouts are for debugging, not for the figure.
  QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false\nvorna.debug=false"));
  QTemporaryDir folder;
  const QString data = folder.filePath(QStringLiteral("RExport.txt"));
  writeTable(data);

  QVornaMainWindow::QVornaStatsView view;
  view.initScene();
  QVornaDialogs::QVornaStatsDialog dialog;
  dialog.links.statsView = &view;
  FactorialDesign design;
  design.StatisticsBackend = QStringLiteral("VORNA");
  design.DataFile = data;
  design.SvgFile = folder.filePath(QStringLiteral("RGraph.svg"));
  design.ResultFile = folder.filePath(QStringLiteral("qvornastatslog.html"));
  design.FirstCustomWithinName = QStringLiteral("C");
  design.FirstCustomWithinNCells = 3;
  design.SecondCustomWithinName = QStringLiteral("D");
  design.SecondCustomWithinNCells = 3;
  dialog.setDesign(design);
  for (const char* f : {"A", "B", "C", "D"})
    dialog.groupingList->addItem(QString::fromLatin1(f));

  std::vector<double> graphs;
  for (int run = 0; run < 6; ++run) {
    QElapsedTimer clock;
    clock.start();
    dialog.OnGraphs();
    if (run > 0)
      graphs.push_back(clock.nsecsElapsed() / 1e6);
  }
  std::printf("four-factor graph (2880 rows, 9 panels, %lld item shown): ms per graph: %.1f\n",
              static_cast<long long>(view.svgItems.size()), median(graphs));

  {
    QFile file(design.ResultFile);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
      QTextStream out(&file);
      for (int k = 0; k < 1000; ++k)
        out << "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html><body>"
            << "<table><tr><td>effect</td><td>" << k << "</td></tr></table></body></html>\n";
    }
  }
  std::vector<double> loads;
  for (int run = 0; run < 6; ++run) {
    QElapsedTimer clock;
    clock.start();
    dialog.loadResults();
    if (run > 0)
      loads.push_back(clock.nsecsElapsed() / 1e6);
  }
  std::printf("result file of 1000 documents: ms per load: %.2f\n", median(loads));
  return 0;
}
