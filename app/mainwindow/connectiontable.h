#pragma once
// The main window's signal-slot connections as a table: one row per connection, in the order the
// wiring step makes them (connectiontable.inc is both the table and the wiring).

#include <span>

namespace QVornaMainWindow {

struct ConnectionRow {
  enum Kind {
    Member,      // pointer-to-member connection
    Functor,     // a functor calls the slot; the receiver is the functor's context
    MadeByOwner, // made by the sender's owner, recorded only
  };
  const char* sender;   // expression of the sender, as the main window reaches it
  const char* signal;   // normalized signature, such as "toggled(bool)"
  const char* receiver; // "this" for the main window
  const char* slot;     // the slot, or for a functor the slot it calls
  Kind kind;
};

// All 612 rows.
std::span<const ConnectionRow> connectionTable();

} // namespace QVornaMainWindow
