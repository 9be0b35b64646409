# Writes uic's main-window header with every form image load behind a switch: the main window
# replaces each of these images by its own drawing at once, so it builds the form without
# decoding them; the form on its own (and its tests) still loads them.
# Usage: cmake -DIN=<uic output> -DOUT=<header> -P formimages.cmake
file(READ "${IN}" text)
string(REGEX MATCHALL "\n[ ]*icon[0-9]*\\.addFile\\(" loads "${text}")
list(LENGTH loads count)
if(count EQUAL 0)
  message(FATAL_ERROR "formimages.cmake: no image loads found in ${IN}")
endif()
string(REGEX REPLACE "(\n[ ]*)(icon[0-9]*\\.addFile\\()" "\\1if (QVornaForms::formImagesWanted()) \\2"
       text "${text}")
string(REPLACE "QT_BEGIN_NAMESPACE" "namespace QVornaForms {\nbool formImagesWanted();\n}\n\nQT_BEGIN_NAMESPACE"
       text "${text}")
file(WRITE "${OUT}.tmp" "${text}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
