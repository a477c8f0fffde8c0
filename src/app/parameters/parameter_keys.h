// The settings file keys of the parameters, in the order the save writes
// them, each with its default, its control on the parameters window and its
// member of the values TParametrosIni.
//
//   for (const TChaveParametro &k : ChavesParametros())
//       k.chave;                              // "Automatica", "SeqAtu", ...
//   LerParametrosIni(TMemIniFile(SettingsFileName())).HostFDB;   // "LOCALHOST" when unset
#pragma once

#include "app/parameters/frm_parametros.h"

#include <QString>

#include <vector>

class QCheckBox;
class QLineEdit;
class TIniFile;
class TMemIniFile;

// The keys as values, as the parameters window shows them.
struct TParametrosIni {
    bool Automatica = false;   // PARAM_ATUFB: run the schema steps at start-up
    QString SeqAtu;            //   the last step run (an integer's text)
    QString IMPRESSORA;        // PARAM_IMPRES
    QString camDBF;            // PARAM_CONEXBD: the legacy folder,
    QString camFDB;            //   the database,
    QString HostFDB;           //   its host,
    bool SERVIDOR = false;     //   this workstation is the server
};

struct TChaveParametro {
    enum Tipo { Texto, Logico, Inteiro };
    QString secao;
    QString chave;
    Tipo tipo;
    QString padrao;                        // "1"/"0" for the Boolean keys
    QLineEdit *TfrmParametros::*edit;      // text and integer keys
    QCheckBox *TfrmParametros::*check;     // Boolean keys
    QString TParametrosIni::*texto;        // text and integer keys
    bool TParametrosIni::*logico;          // Boolean keys
};

const std::vector<TChaveParametro> &ChavesParametros();

// Every key, its default when absent (an integer key as the text of the
// integer read).
TParametrosIni LerParametrosIni(const TMemIniFile &ini);
// Writes every key at once, in the table's order; an integer key that is no
// integer raises EConvertError there, after the keys before it.
void GravarParametrosIni(TIniFile &ini, const TParametrosIni &p);
