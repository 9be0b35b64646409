#pragma once
// The ERP/ERF steps' files hold their samples as big-endian 32-bit floats: converted here in
// straight runs, where the byte reversal of the processor's wider registers pays.

#include <cstddef>

namespace QVornaDataProcessing {

// n doubles as big-endian floats at dst (each rounded to float as one at a time would be).
void doublesToBigEndianFloats(const double* src, std::size_t n, void* dst);
// n big-endian floats at src as doubles (exact).
void bigEndianFloatsToDoubles(const void* src, std::size_t n, double* dst);

} // namespace QVornaDataProcessing
