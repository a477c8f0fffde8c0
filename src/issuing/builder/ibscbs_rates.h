// The IBS and CBS rates by the year of issue, as dated data: the rates the
// texts at hand give, each with its rule, and those the settings give for a
// year the authorities publish later. A year with no rate is refused, never
// guessed.
//
//   AliquotasIbsCbs(QDate(2026, 3, 2));     // IBS UF 0.10, IBS Mun 0.00, CBS 0.90
//   AliquotasIbsCbs(QDate(2027, 1, 4));     // raises EAliquotaIbsCbs: the CBS of 2027 is not published
//   AliquotasIbsCbs(QDate(2027, 1, 4), {{TTributoIbsCbs::Cbs, 2027, 2027, Currency(1)}});   // CBS 1.00
//   AliquotasIbsCbsDasConfiguracoes(ini);   // [IBSCBS] CBS_2027=0,90: the CBS of 2027
#pragma once

#include "fiscal/core/currency.h"

#include <QDate>
#include <QString>

#include <span>
#include <stdexcept>
#include <vector>

class TMemIniFile;

enum class TTributoIbsCbs { IbsUf, IbsMun, Cbs };

// A rate in percent for the years from anoInicio to anoFim, and the rule that gives it.
struct TAliquotaDatada {
    TTributoIbsCbs tributo;
    int anoInicio, anoFim;
    Currency aliquota;
    const char *regra = "";
};

// The rates the texts at hand give.
std::span<const TAliquotaDatada> AliquotasIbsCbsDosTextos();

struct TAliquotasIbsCbs {
    Currency ibsUf, ibsMun, cbs;
};

// A year of issue for which no rate is known: the message names the tax and the year.
class EAliquotaIbsCbs : public std::runtime_error {
public:
    explicit EAliquotaIbsCbs(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromUtf8(what()); }
};

// The rates of a date of issue: a rate the settings give for its year comes
// before the texts'. Raises EAliquotaIbsCbs for a tax with no rate that year.
TAliquotasIbsCbs AliquotasIbsCbs(QDate emissao, std::span<const TAliquotaDatada> publicadas = {});

// The rates the settings give, section IBSCBS: keys IBSUF_<year>,
// IBSMUN_<year> and CBS_<year>, the rate in percent with a comma or a point.
// Raises EAliquotaIbsCbs for a value that is no rate; other keys are ignored.
std::vector<TAliquotaDatada> AliquotasIbsCbsDasConfiguracoes(const TMemIniFile &ini);

// The tax's name in messages: "IBS da UF", "IBS do Município", "CBS".
QString NomeTributoIbsCbs(TTributoIbsCbs t);
