#pragma once
// The text of the exception being handled, for a catch (...) that reports it: the library throws
// its messages as `const char*`, the standard library and Armadillo throw std::exception.

#include <QtCore/QString>

#include <exception>

namespace QVornaShell {

// Call only inside a handler.
inline QString currentExceptionText() {
  try {
    throw;
  } catch (const char* text) {
    return text ? QString::fromUtf8(text).trimmed() : QStringLiteral("unknown error");
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what()).trimmed();
  } catch (...) {
    return QStringLiteral("unknown error");
  }
}

} // namespace QVornaShell
