// The program's logging category.
#include "shell/logcategory.h"

const QLoggingCategory& logCategory() {
  static const QLoggingCategory category("vorna", QtDebugMsg);
  return category;
}
