#pragma once
// The R session of the Rserve backend: the ANOVA script and the graph commands run on one
// Rserve connection, its values reduced to RValue.

#include "statistics/rsession.h"

namespace QVornaRServe {

class Rconnection;
class Rexp;

class RserveSession : public RSession {
public:
  explicit RserveSession(Rconnection* rserve) : connection(rserve) {}

  int evaluateVoid(const QByteArray& statement) override;
  std::unique_ptr<RValue> evaluate(const QByteArray& expression) override;
  QString lastErrorMessage() override;

  // Integers (logicals as 0 / 1, NA as R's NA integer), doubles and texts; anything else an
  // empty value.
  static RValue valueOf(const Rexp& value);

private:
  Rconnection* connection; // not owned
  // The last request failed in R (not in transport): only then is R's error text its own.
  bool failedInR = false;
};

} // namespace QVornaRServe
