#pragma once
// A scope guard for the analysis steps: runs its work once on leaving the scope, on every way
// out (errors and exceptions included).

namespace QVornaDataProcessing {

template <class F> struct OnExit {
  F work;
  ~OnExit() { work(); }
};
template <class F> OnExit(F) -> OnExit<F>;

} // namespace QVornaDataProcessing
