/*
 * Runs R statements over a connection the session does not own and turns each answer into an
 * RValue by its type code. Both request methods note whether the last failure arose in R itself or
 * on the way there. The error text is a further request to R, made only after a failure in R, so
 * it has to be asked for before the next statement or expression resets that note.
 */
#include "statistics/rserve/rservesession.h"

#include "statistics/rserve/rconnection.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

namespace QVornaRServe {

int RserveSession::evaluateVoid(const QByteArray& statement) {
  const int status = connection ? connection->evaluateVoid(statement) : kNotConnected;
  // Client codes such as kNotConnected (-5) are negative, so only a positive status, one given by
  // R, counts as R's failure.
  failedInR = status > 0;
  return status;
}

std::unique_ptr<RValue> RserveSession::evaluate(const QByteArray& expression) {
  failedInR = false;
  if (!connection)
    return nullptr;
  int status = 0;
  const std::unique_ptr<Rexp> value = connection->evaluate(expression, &status);
  if (!value) {
    // An error answer leaves the connection open; a lost one closes it.
    failedInR = status == kUnexpectedResponse && connection->isConnected();
    return nullptr;
  }
  return std::make_unique<RValue>(valueOf(*value));
}

QString RserveSession::lastErrorMessage() {
  // After a transport failure geterrmessage() would tell an older error as this one's.
  if (!failedInR || !connection)
    return QString();
  // Cleared before the request, so a second call returns an empty string instead of asking R
  // again.
  failedInR = false;
  const std::unique_ptr<Rexp> value = connection->evaluate("geterrmessage()");
  if (!value)
    return QString();
  QString text = QString::fromUtf8(valueOf(*value).textAt(0));
  while (text.endsWith(QLatin1Char('\n')))
    text.chop(1);
  return text;
}

RValue RserveSession::valueOf(const Rexp& value) {
  RValue out;
  // The static_casts below rest on the type code alone: pairing a code with the wrong Rexp
  // subclass would be undefined behaviour.
  switch (value.type) {
  case XT_INT:
  case XT_ARRAY_INT: {
    const auto& integers = static_cast<const Rinteger&>(value);
    const std::uint32_t n = integers.contentLength();
    out.integers.resize(n);
    // The wire's byte order is the host's: the elements are copied as they stand.
    if constexpr (std::endian::native == std::endian::little) {
      if (n > 0)
        std::memcpy(out.integers.data(), integers.data, std::size_t(n) * 4);
    } else {
      for (std::uint32_t i = 0; i < n; ++i)
        out.integers[i] = integers.integerAt(i);
    }
    break;
  }
  case XT_DOUBLE:
  case XT_ARRAY_DOUBLE: {
    const auto& reals = static_cast<const Rdouble&>(value);
    const std::uint32_t n = reals.contentLength();
    out.reals.resize(n);
    if constexpr (std::endian::native == std::endian::little) {
      if (n > 0)
        std::memcpy(out.reals.data(), reals.data, std::size_t(n) * 8);
    } else {
      for (std::uint32_t i = 0; i < n; ++i)
        out.reals[i] = reals.realAt(i);
    }
    break;
  }
  case XT_STR:
    out.texts.push_back(static_cast<const Rstring&>(value).text());
    break;
  case XT_ARRAY_STR:
    out.texts = static_cast<const Rstrings&>(value).texts;
    break;
  case XT_ARRAY_BOOL: {
    // A count word, then one byte per element (0, 1, 2 for NA), padded.
    if (value.length < 4)
      break;
    const std::uint32_t count = readWord(value.data);
    // A count larger than the data is cut to the bytes after the count word: length 8 with count 6
    // gives 4 elements. The check above keeps the subtraction from wrapping.
    const std::uint32_t present = std::min(count, value.length - 4);
    for (std::uint32_t i = 0; i < present; ++i) {
      const auto b = static_cast<unsigned char>(value.data[4 + i]);
      out.integers.push_back(b == 0 || b == 1 ? int(b) : INT_MIN);
    }
    break;
  }
  default:
    break;
  }
  return out;
}

} // namespace QVornaRServe
