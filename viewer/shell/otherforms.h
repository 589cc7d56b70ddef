// Windows that exist from start-up to the end but that no command of the
// viewer opens: the symbol selection dialog, the chart window and the
// kilometre range dialog. They are plain dialogs until their contents are built.
#pragma once

#include <QDialog>

namespace atacor {

class TFormSeleccionSimb : public QDialog {
  Q_OBJECT
 public:
  explicit TFormSeleccionSimb(QWidget* parent = nullptr);
};

class TGraphForm : public QDialog {
  Q_OBJECT
 public:
  explicit TGraphForm(QWidget* parent = nullptr);
};

class TFIngrRango : public QDialog {
  Q_OBJECT
 public:
  explicit TFIngrRango(QWidget* parent = nullptr);
};

}  // namespace atacor
