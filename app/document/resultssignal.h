#pragma once
// One signal of the results view: a column read from the results database with its name and
// unit. For now the members the main window and its tests use; result viewing adds the rest.

#include <QtCore/QString>

#include <armadillo>

struct ResultsSignal {
  QString signalName;
  QString unit;
  arma::vec samples; // one value per result row
};
