/*
 * Forwards each call to the parameters window and keeps no copy: the sequence lives in its edit
 * alone.
 */
#include "app/parameters/parametros_marca.h"

#include "app/parameters/frm_parametros.h"

#include <QLineEdit>

QString TMarcaParametros::edSeqAtuFB() const { return frm_.edSeqAtuFB->text(); }
void TMarcaParametros::SetEdSeqAtuFB(const QString &text) { frm_.edSeqAtuFB->setText(text); }
void TMarcaParametros::btnSalvarConfigClick() { frm_.btnSalvarConfigClick(); }
