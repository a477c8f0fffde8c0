// Small habits the program's windows share: buttons that Enter does not
// take as the dialog's default, and a window centred on its owner's window.
//
//   btGravar = NewButton("GRAVAR", this);
//   void showEvent(QShowEvent *e) override { QDialog::showEvent(e); CenterOnOwner(this); }
#pragma once

#include <QString>

class QPushButton;
class QWidget;

QPushButton *NewButton(const QString &caption, QWidget *parent);
// Moves the window to the centre of its parent's window (nothing without a parent).
void CenterOnOwner(QWidget *window);
