// Small habits the program's windows share: buttons that Enter does not
// take as the dialog's default, a window centred on its owner's window, and
// an edit wide enough for its longest value.
//
//   btGravar = NewButton("GRAVAR", this);
//   WideEnoughFor(edChaveNFe, QString(44, u'0'));   // the whole key shows
//   void showEvent(QShowEvent *e) override { QDialog::showEvent(e); CenterOnOwner(this); }
#pragma once

#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

QPushButton *NewButton(const QString &caption, QWidget *parent);
// Moves the window to the centre of its parent's window (nothing without a parent).
void CenterOnOwner(QWidget *window);
// Sets the edit's minimum width to show `longest` whole in its font.
void WideEnoughFor(QLineEdit *edit, const QString &longest);
