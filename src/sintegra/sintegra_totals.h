// Record 90 of the Sintegra file, the totals: the count of each record type
// written, at most nine types a line, then the closing line with "99" and the
// grand total (every line of the file, the 90 lines included). Each 90 line
// carries at position 126 the number of 90 lines.
//
//   Registros90(registro10, {{u"50"_s, 4}}, 6)
//       // two lines: "90" CNPJ IE "50" "00000004" ... "2", then "90" CNPJ IE "99" "00000008" ... "2"
#pragma once

#include "sintegra/sintegra_record_layout.h"
#include "sintegra/sintegra_records.h"

#include <QString>

#include <vector>

namespace Sintegra {

struct TRegistro90 {
    QString CNPJ, Inscricao;
    QString Totais;          // type code and eight-digit count, one after the other
    int NumeroRegistros = 0; // the number of 90 lines
};

namespace r90 {
using R = TRegistro90;
inline constexpr TSintegraField<R> Fields[] = {
    SIN_LIT(1, 2, "90"),
    SIN_FIELD(3, 14, CNPJ, "num"),
    SIN_FIELD(17, 14, Inscricao, "txt-"),
    SIN_FIELD(31, 95, Totais, "txt"),
    SIN_FIELD(126, 1, NumeroRegistros, "int"),
};
inline constexpr TSintegraLayout<R> Layout{u"90", 126, Fields};
} // namespace r90

// The types a 90 line holds at most.
constexpr int TotaisPorRegistro90 = 9;

struct TSintegraTotal {
    QString Tipo;   // "50", "60", "88"
    int Quantidade; // lines of the type
};

// The 90 records of a file: the totals given (types of no lines left out),
// nine a line, then the closing one. `linhasAntes` is the number of lines
// written before record 90.
std::vector<TRegistro90> Registros90(const TRegistro10 &informante, const std::vector<TSintegraTotal> &totais,
                                     int linhasAntes);

} // namespace Sintegra
