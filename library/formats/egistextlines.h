#pragma once
// Line splitting of the EGI calibration and event-history texts. Internal to the library.

#include <string>
#include <vector>

namespace vornaFileTypes {

class EgisTextLines {
public:
  // One separator for the whole text: CR LF when that pair occurs anywhere, else LF, else CR.
  // Lines hold no part of the separator; the last one need not end with it. False, with
  // *lines untouched, when the text holds neither CR nor LF.
  static bool split(const std::string& text, std::vector<std::string>* lines);
};

} // namespace vornaFileTypes
