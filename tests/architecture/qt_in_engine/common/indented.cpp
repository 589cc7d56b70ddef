// An indented Qt include with spaces after the hash: still found.
  #  include "QtCore/qglobal.h"
