// The NFC-e numbers missing in a period: from the numbers stored (null ones
// left out, repeats counted once) the lowest, the highest and every number
// between them that no note carries, written with six digits.
//
//   const TLacunas l = fLacunasSequencia({1, 2, 3, 5, 8, std::nullopt, 5});
//   l.inicial;         // "000001"
//   l.final;           // "000008"
//   l.saltos;          // "000004,000006,000007"
#pragma once

#include <QString>

#include <optional>
#include <vector>

struct TLacunas {
    QString inicial = QStringLiteral("000000");
    QString final = QStringLiteral("000000");
    QString saltos;   // the missing numbers, separated by "," without blanks
};

TLacunas fLacunasSequencia(const std::vector<std::optional<qint64>> &numeros);

// A number with six digits at least ("000005").
QString fNumeroSeisDigitos(qint64 numero);
