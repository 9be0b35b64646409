#pragma once
// R inside this process, on R's own embedding interface: the R session of the engine program.
// R starts with the first session of the process and lives until the process ends (R cannot be
// started twice); every session object shares its one global workspace. Use it from the thread
// that made the first one.

#include "statistics/rsession.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <memory>

namespace QVornaREngine {

class EmbeddedRSession : public QVornaRServe::RSession {
public:
  // Starts R if it is not running yet (R_HOME from the environment, else R's home as found
  // when the program was built). Throws std::runtime_error when R cannot start.
  EmbeddedRSession();

  // The statement's statements (parsed as one text) in order, in the global workspace: 0 when
  // all ran, 1 when it does not parse or R reports an error (lastErrorMessage() says which).
  int evaluateVoid(const QByteArray& statement) override;
  // The value of the last expression of the text, or null on a parse or R error.
  std::unique_ptr<QVornaRServe::RValue> evaluate(const QByteArray& expression) override;
  QString lastErrorMessage() override { return lastError; }

private:
  QString lastError;
};

} // namespace QVornaREngine
