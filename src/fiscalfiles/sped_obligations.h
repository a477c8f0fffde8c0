// The obligations to pay of a SPED Fiscal block E: under each E110 with ICMS
// to pay one E116 per amount (COD_OR "000" for VL_ICMS_RECOLHER, "090" for
// DEB_ESP), under each E210 with ST to pay one E250 likewise; each due on a
// day of the month after the assessment, with the state's revenue code and
// the month it refers to. What the caller must mend comes back as lines.
//
//   TRecolhimento r{.diaVencimento = 10, .codReceita = u"046-2"_s};
//   TObrigacoes o = GeraObrigacoes(bloco_e, r);   // o.avisos, o.semCodigo: empty
//   // E110 VL_ICMS_RECOLHER 18,90, period 05/2024: |E116|000|18,90|10062024|046-2|||||052024|
#pragma once

#include "fiscal/core/date_time.h"

#include <QString>
#include <QStringList>

namespace FisEFDBloco_E_Class {
class TBloco_E;
}

// What the settings give an obligation.
struct TRecolhimento {
    int diaVencimento = 10;   // of the month after the period; past its end, its last day
    QString codReceita;       // E116
    QString codReceitaST;     // E250
    QString uf;               // the informant's state: its E200 pays "002", another state's "999"
};

// The due date: the day of the month after the one of `fimPeriodo`.
TDateTime VencimentoObrigacao(TDateTime fimPeriodo, int dia);

// What the obligations written lack.
struct TObrigacoes {
    // A line for "Lista de erros" for each revenue code missing, naming the
    // window's field and where it is.
    QStringList avisos;
    // The records written without it ("E116"): the validator refuses the file so.
    QStringList semCodigo;
};

// Adds the obligations to the filled block.
TObrigacoes GeraObrigacoes(FisEFDBloco_E_Class::TBloco_E &b, const TRecolhimento &r);
