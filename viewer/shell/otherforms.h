// Windows that exist from start-up to the end but that no command of the
// viewer opens: the symbol selection dialog, the chart window and the
// kilometre range dialog.
#pragma once

#include "viewer/shell/ingrrango_form.h"
#include "viewer/shell/pvgrafico_form.h"
#include "viewer/shell/simbolos_form.h"
