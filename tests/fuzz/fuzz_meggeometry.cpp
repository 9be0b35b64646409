// MEG geometry texts: sensor systems (".pmg"), sphere centres (".cot"), head-surface points
// (".sfp"), fiducials (".fdp") and head radii (".rad"), decoded and parsed as the EEG view reads
// them, and a sensor system aligned as the import then does (the first input byte picks the
// kind, so one corpus holds all five).
#include "fuzzinput.h"

#include "views/megsensorgeometry.h"

#include <QtCore/QFile>
#include <QtCore/QTextStream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace QVornaMainWindow;
  vornaFuzz::quietDebugOutput();
  if (size == 0)
    return 0;
  const int kind = data[0] % 5;
  static const char* const suffixes[] = {".pmg", ".cot", ".sfp", ".fdp", ".rad"};
  QFile file(QString::fromStdString(vornaFuzz::inputFile(data + 1, size - 1, suffixes[kind])));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return 0;
  QTextStream stream(&file);
  const QString text = stream.readAll();
  vornaFuzz::readerCall([&] {
    switch (kind) {
    case 0: {
      const PmgContent pmg = parsePmgText(text);
      if (!pmg.badSize && pmg.sensors.n_rows > 0)
        alignMegGeometry(pmg.sensors, arma::vec{0.0, 0.0175, 0.045}, arma::mat(), arma::mat(), 5.0F,
                         90.0F, pmg.numbersPerRow == 12);
      sensorLabelBytes(pmg.names, pmg.count);
      break;
    }
    case 1:
      parseCotText(text);
      break;
    case 2: {
      const SfpContent sfp = parseSfpText(text, true);
      parseSfpText(text, false);
      QString lines;
      radiusFromFiducials(sfp.fiducialNames, sfp.fiducials, &lines);
      break;
    }
    case 3:
      parseFdpText(text);
      break;
    default:
      parseRadText(text);
      break;
    }
  });
  return 0;
}
