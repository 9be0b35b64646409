#pragma once
// The numbers a file or a stored setting keeps as text, read or refused: a field that holds
// anything but one number (blanks and NUL padding around it aside) gives no value, never 0 or
// its leading digits. Every reader of the library and the program takes its number fields
// through these, and words its refusal with `notA`. Independent of the process locale.

#include "vorna_export.h"

#include <optional>
#include <string>
#include <string_view>

namespace vornaFileTypes::headerField {

// The field's text without the blanks, line ends and NUL padding around it.
VORNA_EXPORT std::string_view core(std::string_view field);

// The finite number the field holds ("-3.25", "+5", "1e3"); nothing for a field that holds text,
// nothing but blanks, more than one number, or a value that is infinite, not a number or beyond
// double's range.
VORNA_EXPORT std::optional<double> number(std::string_view field);

// The whole number the field holds: a sign and decimal digits, within int's range.
VORNA_EXPORT std::optional<int> wholeNumber(std::string_view field);

// The refusal of a field: `what "text" is not kind.`, the text without its padding, its control
// bytes as \xNN.
VORNA_EXPORT std::string notA(std::string_view what, std::string_view field, std::string_view kind);

} // namespace vornaFileTypes::headerField
