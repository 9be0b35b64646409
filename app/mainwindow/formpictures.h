// Which image each action and menu of the main window's form shows, generated from the form by
// resources/make_icons.py.
#pragma once

#include <span>

namespace QVornaMainWindow {

struct FormPicture {
  const char* object;
  const char* image;
};

std::span<const FormPicture> formPictures();

} // namespace QVornaMainWindow
