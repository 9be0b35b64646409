#pragma once
// A factorial design of the statistics: for now the name of its design file and its factors;
// the full record comes with the calculate dialog.

#include <QtCore/QString>
#include <QtCore/QStringList>

struct FactorialDesign {
  QString fileName;
  QStringList factors;
};
