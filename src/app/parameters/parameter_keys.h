// The settings file keys of the parameters window, in the order its save
// writes them, each with its default and its control.
//
//   for (const TChaveParametro &k : ChavesParametros())
//       k.chave;                              // "Automatica", "SeqAtu", ...
#pragma once

#include "app/parameters/frm_parametros.h"

#include <QString>

#include <vector>

class QCheckBox;
class QLineEdit;

struct TChaveParametro {
    enum Tipo { Texto, Logico, Inteiro };
    QString secao;
    QString chave;
    Tipo tipo;
    QString padrao;                        // "1"/"0" for the Boolean keys
    QLineEdit *TfrmParametros::*edit;      // text and integer keys
    QCheckBox *TfrmParametros::*check;     // Boolean keys
};

const std::vector<TChaveParametro> &ChavesParametros();
