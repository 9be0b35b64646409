#pragma once
// Records of the graphics view's axes that the document owns: one settings record per shown
// signal and the shared time range and scales. The plot library fills them in.

namespace QVornaPlot {

class QVornaGraphicsAxesSettings {
public:
  virtual ~QVornaGraphicsAxesSettings() = default;
};

class QVornaGraphicsScales {
public:
  virtual ~QVornaGraphicsScales() = default;
  // The visible time range of the graphics view, s.
  double start = 0.0;
  double end = 0.0;
};

} // namespace QVornaPlot
