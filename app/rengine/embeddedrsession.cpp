// R's C interface, kept to this file: its headers define macros that clash with C++ and Qt.
#include "rengine/embeddedrsession.h"

#include <QtCore/QByteArray>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

#define R_NO_REMAP
#define CSTACK_DEFNS
#include <Rembedded.h>
#include <Rinterface.h>
#include <Rinternals.h>
// clang-format off: needs the types above
#include <R_ext/Parse.h>
// clang-format on

namespace QVornaREngine {

namespace {

void startR() {
  if (const char* home = std::getenv("R_HOME"); !home || !*home)
    setenv("R_HOME", VORNA_R_HOME, 1);
  // The program keeps its own signal handling; R's stack check does not know the stack of a
  // process that did not start as R.
  R_SignalHandlers = 0;
  char arg0[] = "qvornarengine";
  char vanilla[] = "--vanilla";
  char silent[] = "--silent";
  char* argv[] = {arg0, vanilla, silent, nullptr};
  if (Rf_initEmbeddedR(3, argv) == 0)
    throw std::runtime_error("R could not be started (R_HOME " +
                             std::string(std::getenv("R_HOME")) + ")");
  R_CStackLimit = static_cast<uintptr_t>(-1);
  R_Interactive = FALSE;
  // R is never ended in this process: its session folder (an Rtmp… folder in TMPDIR) is removed
  // when the process exits, not left behind once for every run.
  std::atexit([] { R_CleanTempDir(); });
}

// The expressions of the text, protected once by the caller; null with *error on a parse error.
SEXP parse(const QByteArray& text, QString* error) {
  SEXP source = PROTECT(Rf_mkString(text.constData()));
  ParseStatus status = PARSE_NULL;
  SEXP expressions = R_ParseVector(source, -1, &status, R_NilValue);
  UNPROTECT(1);
  if (status != PARSE_OK) {
    *error = status == PARSE_INCOMPLETE ? QStringLiteral("Error: incomplete R statement: ")
                                        : QStringLiteral("Error: R statement does not parse: ");
    *error += QString::fromUtf8(text);
    return nullptr;
  }
  return expressions;
}

// R's own text of the last error.
QString errorText() {
  int failed = 0;
  SEXP call = PROTECT(Rf_lang1(Rf_install("geterrmessage")));
  SEXP text = R_tryEvalSilent(call, R_GlobalEnv, &failed);
  QString message;
  if (!failed && TYPEOF(text) == STRSXP && Rf_xlength(text) > 0)
    message = QString::fromUtf8(CHAR(STRING_ELT(text, 0))).trimmed();
  UNPROTECT(1);
  return message;
}

// Runs every expression; the last value, or null when one failed.
SEXP run(SEXP expressions, QString* error) {
  SEXP value = R_NilValue;
  for (R_xlen_t i = 0; i < Rf_xlength(expressions); ++i) {
    int failed = 0;
    value = R_tryEvalSilent(VECTOR_ELT(expressions, i), R_GlobalEnv, &failed);
    if (failed) {
      *error = errorText();
      return nullptr;
    }
  }
  return value;
}

std::unique_ptr<QVornaRServe::RValue> toValue(SEXP value) {
  auto result = std::make_unique<QVornaRServe::RValue>();
  const R_xlen_t n = Rf_xlength(value);
  switch (TYPEOF(value)) {
  case INTSXP:
    result->integers.assign(INTEGER(value), INTEGER(value) + n);
    break;
  case LGLSXP:
    result->integers.assign(LOGICAL(value), LOGICAL(value) + n);
    break;
  case REALSXP:
    result->reals.assign(REAL(value), REAL(value) + n);
    break;
  case STRSXP:
    for (R_xlen_t i = 0; i < n; ++i) {
      SEXP element = STRING_ELT(value, i);
      result->texts.push_back(element == NA_STRING ? QByteArray("NA")
                                                   : QByteArray(Rf_translateCharUTF8(element)));
    }
    break;
  default:
    break; // lists, data frames, NULL: the value only proves that it exists
  }
  return result;
}

} // namespace

EmbeddedRSession::EmbeddedRSession() {
  static std::once_flag started;
  std::call_once(started, startR);
}

int EmbeddedRSession::evaluateVoid(const QByteArray& statement) {
  lastError.clear();
  SEXP expressions = parse(statement, &lastError);
  if (!expressions)
    return 1;
  PROTECT(expressions);
  const bool ok = run(expressions, &lastError) != nullptr;
  UNPROTECT(1);
  return ok ? 0 : 1;
}

std::unique_ptr<QVornaRServe::RValue> EmbeddedRSession::evaluate(const QByteArray& expression) {
  lastError.clear();
  SEXP expressions = parse(expression, &lastError);
  if (!expressions)
    return nullptr;
  PROTECT(expressions);
  SEXP value = run(expressions, &lastError);
  std::unique_ptr<QVornaRServe::RValue> result;
  if (value) {
    PROTECT(value);
    result = toValue(value);
    UNPROTECT(1);
  }
  UNPROTECT(1);
  return result;
}

} // namespace QVornaREngine
