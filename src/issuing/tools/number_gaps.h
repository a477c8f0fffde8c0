// The NFC-e numbers missing in a period, to be voided: from the numbers
// stored (null ones left out, repeats counted once) the lowest, the highest
// and every number between them that no note carries, written with six
// digits. A number that only a withdrawn sale keeps (discarded, not yet
// voided) is missing too.
//
//   const TLacunas l = fLacunasSequencia({1, 2, 3, 5, 8, std::nullopt, 5});
//   l.inicial;         // "000001"
//   l.final;           // "000008"
//   l.saltos;          // "000004,000006,000007"
//   fLacunasSequencia({1, 2}, {3}).saltos;   // "000003"
#pragma once

#include <QString>

#include <optional>
#include <vector>

struct TLacunas {
    QString inicial = QStringLiteral("000000");
    QString final = QStringLiteral("000000");
    QString saltos;   // the missing numbers, separated by "," without blanks
};

TLacunas fLacunasSequencia(const std::vector<std::optional<qint64>> &numeros,
                           const std::vector<qint64> &descartados = {});

// A number with six digits at least ("000005").
QString fNumeroSeisDigitos(qint64 numero);
