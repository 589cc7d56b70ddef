// The Qt platform layer may include Qt.
#include <QImage>
