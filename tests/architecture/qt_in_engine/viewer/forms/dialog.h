// A form may include Qt.
#include <QDialog>
