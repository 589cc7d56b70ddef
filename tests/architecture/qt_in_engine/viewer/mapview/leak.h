// A Qt include in an engine folder: the check must name this file.
#include <QString>
