#pragma once
// What the ANOVA script and the statistics dialog's graph commands need of an R session:
// statements run for their effect and values fetched back, all in one R workspace. The Rserve
// connection and the engine program's embedded R both offer it, so the script is one piece of
// code whichever backend runs it.

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace QVornaRServe {

// A value fetched from R, reduced to what the callers read: an integer (or logical), a double or
// a character vector, in R's element order. Other kinds of value (lists, data frames, NULL) come
// back as an empty value: they prove that the variable exists.
class RValue {
public:
  std::vector<int> integers;
  std::vector<double> reals;
  std::vector<QByteArray> texts;

  // Element i, or 0 / 0.0 / empty beyond the end.
  int integerAt(std::size_t i) const { return i < integers.size() ? integers[i] : 0; }
  double realAt(std::size_t i) const { return i < reals.size() ? reals[i] : 0.0; }
  QByteArray textAt(std::size_t i) const { return i < texts.size() ? texts[i] : QByteArray(); }
  // The number of elements of the vector, whichever kind it is.
  std::size_t contentLength() const {
    return std::max({integers.size(), reals.size(), texts.size()});
  }
};

class RSession {
public:
  virtual ~RSession() = default;
  // Runs the statement, its bytes as given. 0 when R ran it; otherwise a negative transport code
  // or R's nonzero error status (the statement failed in R).
  virtual int evaluateVoid(const QByteArray& statement) = 0;
  // Evaluates the expression and returns its value; null when nothing came back (a transport
  // failure or an error in R).
  virtual std::unique_ptr<RValue> evaluate(const QByteArray& expression) = 0;
  // R's text of the last error (geterrmessage()), for the log after a failed statement; empty
  // when the session cannot tell.
  virtual QString lastErrorMessage() { return QString(); }
};

} // namespace QVornaRServe
