// List selection dialog. The sorting and the typed-text jump are the
// engine's (selectionlist.h); this file wires them to the widgets.
#include "viewer/forms/selecclista.h"

#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt/latin1.h"
#include "platform/qt/qt_ui.h"

namespace atacor {

TSeleccion::TSeleccion(QWidget* parent) : QDialog(parent) {
  setObjectName("Seleccion");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  resize(534, 368);
  QFont fixed("Lucida Console");
  fixed.setStyleHint(QFont::TypeWriter);
  fixed.setFixedPitch(true);
  fixed.setPixelSize(13);

  Panel1 = new QWidget(this);
  Panel1->setFixedHeight(31);
  AreaDigitacion = new QLineEdit(Panel1);
  AreaDigitacion->setObjectName("AreaDigitacion");
  AreaDigitacion->setFont(fixed);
  auto* top = new QHBoxLayout(Panel1);
  top->setContentsMargins(4, 2, 4, 2);
  top->addWidget(AreaDigitacion);

  AreaLista = new QListWidget(this);
  AreaLista->setObjectName("AreaLista");
  AreaLista->setFont(fixed);
  AreaLista->setUniformItemSizes(true);

  Panel2 = new QWidget(this);
  Panel2->setFixedHeight(37);
  SpeedButtonOKl = new QPushButton("Aceptar", Panel2);
  SpeedButtonCancel = new QPushButton("Cancelar", Panel2);
  SpeedButtonOKl->setObjectName("SpeedButtonOKl");
  SpeedButtonCancel->setObjectName("SpeedButtonCancel");
  for (QPushButton* button : {SpeedButtonOKl, SpeedButtonCancel}) {
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
  }
  auto* bottom = new QHBoxLayout(Panel2);
  bottom->addStretch();
  bottom->addWidget(SpeedButtonOKl);
  bottom->addWidget(SpeedButtonCancel);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Panel1);
  layout->addWidget(AreaLista, 1);
  layout->addWidget(Panel2);

  AreaDigitacion->installEventFilter(this);
  AreaLista->installEventFilter(this);

  connect(AreaDigitacion, &QLineEdit::textChanged, this, [this] { AreaDigitacionChange(); });
  // A selection the user makes with mouse or keys is a click of the list.
  connect(AreaLista, &QListWidget::currentRowChanged, this, [this] {
    if (!selecting_) AreaListaClick();
  });
  connect(AreaLista, &QListWidget::itemDoubleClicked, this, [this] { AreaListaDblClick(); });
  connect(SpeedButtonOKl, &QPushButton::clicked, this, [this] { SpeedButtonOKlClick(); });
  connect(SpeedButtonCancel, &QPushButton::clicked, this, [this] { SpeedButtonCancelClick(); });
}

void TSeleccion::Prepare(const std::vector<std::string>& entries, std::string& outputText, int& outputIndex,
                         int outputSize, const std::string& caption, bool freeText) {
  setWindowTitle(FromLatin1(caption));
  FitCaption(this);
  outputText_ = &outputText;
  outputIndex_ = &outputIndex;
  outputSize_ = outputSize;
  freeText_ = freeText;
  result_ = 0;
  outputIndex = -1;
  outputText.clear();

  entries_ = SortSelectionEntries(entries);
  current_ = entries_.Count() > 0 ? 0 : -1;
  selecting_ = true;
  AreaLista->clear();
  for (const std::string& text : entries_.texts) AreaLista->addItem(FromLatin1(text));
  AreaDigitacion->blockSignals(true);
  AreaDigitacion->setText(current_ >= 0 ? FromLatin1(entries_.texts[0]) : QString());
  AreaDigitacion->blockSignals(false);
  AreaLista->setCurrentRow(current_);
  selecting_ = false;
  AreaDigitacion->setEnabled(entries_.Count() != 1);
  if (AreaDigitacion->isEnabled())
    AreaDigitacion->setFocus();
  else
    AreaLista->setFocus();
}

int TSeleccion::ChooseFromList(const std::vector<std::string>& entries, std::string& outputText,
                               int& outputIndex, int outputSize, const std::string& caption, bool freeText) {
  Prepare(entries, outputText, outputIndex, outputSize, caption, freeText);
  exec();
  outputText_ = nullptr;
  outputIndex_ = nullptr;
  return result_;
}

void TSeleccion::SelectInList(int index) {
  selecting_ = true;
  AreaLista->setCurrentRow(index);
  selecting_ = false;
}

void TSeleccion::AreaDigitacionChange() {
  current_ = EntryForTypedText(entries_, ToLatin1(AreaDigitacion->text()));
  SelectInList(current_);
}

void TSeleccion::AreaListaClick() {
  int row = AreaLista->currentRow();
  if (row < 0 || row >= entries_.Count()) return;
  current_ = row;
  AreaDigitacion->setText(FromLatin1(entries_.texts[row]));
}

void TSeleccion::Finish(int result, const std::string& text, int index) {
  result_ = result;
  if (outputText_) {
    std::string cut = text;
    size_t limit = outputSize_ > 0 ? static_cast<size_t>(outputSize_ - 1) : 0;
    if (cut.size() > limit) cut.resize(limit);
    *outputText_ = cut;
  }
  if (outputIndex_) *outputIndex_ = index;
  done(result == 1 ? 1 : 0);
}

void TSeleccion::AreaListaDblClick() {
  int row = AreaLista->currentRow();
  if (row < 0 || row >= entries_.Count()) return;
  current_ = row;
  std::string text = entries_.texts[row];
  int position = entries_.positions[row];
  selecting_ = true;
  AreaLista->clear();
  selecting_ = false;
  Finish(1, text, position);
}

void TSeleccion::SpeedButtonOKlClick() {
  if (freeText_) {
    Finish(1, ToLatin1(AreaDigitacion->text()), -1);
  } else if (current_ >= 0 && current_ < entries_.Count()) {
    Finish(1, entries_.texts[current_], entries_.positions[current_]);
  } else {
    Finish(1, std::string(), -1);  // nothing to choose from
  }
}

void TSeleccion::SpeedButtonCancelClick() { Finish(-1, std::string(), -1); }

bool TSeleccion::FormKeyPress(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      SpeedButtonOKlClick();
      return true;
    case Qt::Key_Escape:
      Finish(0, std::string(), -1);
      return true;
    default:
      break;
  }
  const QString text = event->text();
  if (!text.isEmpty()) {
    ushort code = text.at(0).unicode();
    if ((code < 32 || code == 127) && current_ >= 0 && current_ < entries_.Count())
      AreaDigitacion->setText(FromLatin1(entries_.texts[current_]));
  }
  return false;
}

bool TSeleccion::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == AreaDigitacion || watched == AreaLista)) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (FormKeyPress(key)) return true;
    // The arrow and page keys in the typing field move the list's selection,
    // as if the list had the focus; the field then shows the new entry.
    if (watched == AreaDigitacion && MoveSelectionByKey(key->key())) return true;
    return false;
  }
  return QDialog::eventFilter(watched, event);
}

bool TSeleccion::MoveSelectionByKey(int key) {
  const int count = entries_.Count();
  if (count == 0) return false;
  const int page = std::max(1, AreaLista->height() / std::max(1, AreaLista->sizeHintForRow(0)) - 1);
  int row = current_ < 0 ? 0 : current_;
  switch (key) {
    case Qt::Key_Up: row -= 1; break;
    case Qt::Key_Down: row += 1; break;
    case Qt::Key_PageUp: row -= page; break;
    case Qt::Key_PageDown: row += page; break;
    default: return false;
  }
  row = std::clamp(row, 0, count - 1);
  SelectInList(row);
  current_ = row;
  AreaDigitacion->blockSignals(true);
  AreaDigitacion->setText(FromLatin1(entries_.texts[static_cast<size_t>(row)]));
  AreaDigitacion->blockSignals(false);
  return true;
}

void TSeleccion::keyPressEvent(QKeyEvent* event) {
  if (!FormKeyPress(event)) QDialog::keyPressEvent(event);
}

void TSeleccion::reject() {
  // The window system closed the dialog: as CANCEL.
  if (result_ == 0 && outputText_) {
    Finish(-1, std::string(), -1);
    return;
  }
  QDialog::reject();
}

}  // namespace atacor
