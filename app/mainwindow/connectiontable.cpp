// The rows of the main window's connection table as text.
#include "mainwindow/connectiontable.h"

namespace QVornaMainWindow {

namespace {

// Expands the shared row list into a constant array of strings, making no connection itself. The
// class arguments SC and RC are accepted but dropped.
#define VORNA_CONNECT(S, SC, SIG, ARGS, R, RC, SLOT)                                               \
  {#S, #SIG #ARGS, #R, #SLOT, ConnectionRow::Member},
// SLOT is not turned into text here, so rows must pass it as a string already.
#define VORNA_FUNCTOR(S, SC, SIG, ARGS, R, SLOT, ...)                                              \
  {#S, #SIG #ARGS, #R, SLOT, ConnectionRow::Functor},
#define VORNA_OWNED(S, SC, SIG, ARGS, R, RC, SLOT)                                                 \
  {#S, #SIG #ARGS, #R, #SLOT, ConnectionRow::MadeByOwner},
constexpr ConnectionRow kRows[] = {
#include "mainwindow/connectiontable.inc"
};
#undef VORNA_CONNECT
#undef VORNA_FUNCTOR
#undef VORNA_OWNED

} // namespace

std::span<const ConnectionRow> connectionTable() { return kRows; }

} // namespace QVornaMainWindow
