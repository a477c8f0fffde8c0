// The controls of the company window, the EMPRESA column each is stored
// in and the issuing service's issuer field it hands over on closing, in
// the order of the table's insert.
//
//   for (const TCampoEmpresa &c : CamposEmpresa())
//       c.coluna;                         // "EMPRESA", "CGC", "UF", ...
#pragma once

#include "app/company/frm_empresa.h"
#include "issuing/issuing_service.h"

#include <QString>

#include <vector>

struct TCampoEmpresa {
    enum Valor {
        Aparado, // stored trimmed
        Mascara, // stored with its mask punctuation, as shown
        Chave,   // the CNPJ: trimmed masked text; the row's key on update
    };
    QString coluna;
    QLineEdit *TfrmEmpresa::*edit;   // or
    QComboBox *TfrmEmpresa::*combo;
    QString TIssuingService::*emitente;
    Valor valor;
};

const std::vector<TCampoEmpresa> &CamposEmpresa();
