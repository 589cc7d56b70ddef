// The process-wide Ui and the stderr implementation used until a program installs its own.
#include "platform/ui.h"

#include "platform/stderr_ui.h"

namespace atacor {

namespace {
Ui* g_current = nullptr;
}

Ui& CurrentUi() {
  static StderrUi fallback;
  return g_current ? *g_current : fallback;
}

void SetCurrentUi(Ui* ui) { g_current = ui; }

}  // namespace atacor
