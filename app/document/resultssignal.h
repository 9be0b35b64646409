#pragma once
// One signal of the results view: a column read from the results database with its name and
// unit. For now the members the main window and its tests use; result viewing adds the rest.

#include <QtCore/QString>

#include <armadillo>

#include <cstdint>
#include <limits>
#include <vector>

struct ResultsSignal {
  QString signalName;
  QString unit;
  arma::vec samples; // one value per result row

  // Result viewing: the averaged column, its panel and the records drawn into it.
  bool regularlySampled = true;
  double sampleRate = std::numeric_limits<double>::quiet_NaN(); // samples per second
  double sampleCount = 0.0;
  QString sourceExpression; // the averaged column expression
  QString valueLabel;       // axis label of a panel's first record
  arma::vec processedSamples;
  bool ownPanel = false;          // the record opens a panel of the view
  std::vector<int32_t> overlays;  // positions of the panel's further records in the set
  std::vector<bool> overlayFlags; // one per overlay
};
