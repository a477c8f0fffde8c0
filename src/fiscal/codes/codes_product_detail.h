// Codes of an item's product details (new vehicle, weapon, production
// scale) and the texts printed for vehicle and weapon details on receipts.
//
//   pcnConversao::condVeicToStr(pcnConversao::cvAcabado);          // "1"
//   pcnConversao::VeiculosCondicaoStr(pcnConversao::cvAcabado);    // "1-ACABADO"
//   pcnConversao::VeiculosCorDENATRANStr(QStringLiteral("02"));    // "02-AZUL"
#pragma once

#include <QString>

namespace pcnConversao {

// veicProd tpOp
enum TpcnTipoOperacao : int { toVendaConcessionaria, toFaturamentoDireto, toVendaDireta, toOutros };
// veicProd condVeic
enum TpcnCondicaoVeiculo : int { cvAcabado, cvInacabado, cvSemiAcabado };
// arma tpArma
enum TpcnTipoArma : int { taUsoPermitido, taUsoRestrito };
// prod indEscala
enum TpcnIndEscala : int { ieRelevante, ieNaoRelevante, ieNenhum };

QString tpOPToStr(TpcnTipoOperacao t);
TpcnTipoOperacao StrTotpOP(bool &ok, const QString &s);

QString condVeicToStr(TpcnCondicaoVeiculo t);
TpcnCondicaoVeiculo StrTocondVeic(bool &ok, const QString &s);

QString tpArmaToStr(TpcnTipoArma t);
TpcnTipoArma StrTotpArma(bool &ok, const QString &s);

// The empty text reads as ieNenhum, an unknown code as ieRelevante.
QString IndEscalaToStr(TpcnIndEscala t);
TpcnIndEscala StrToIndEscala(bool &ok, const QString &s);

// Printed texts. A number outside a list gives the number (or the given
// text) followed by "NÃO DEFINIDO"/"NÃO DEFINIDA"; an enumeration value
// outside its list gives the empty text.
QString VeiculosRestricaoStr(int restricao);
QString VeiculosCorDENATRANStr(const QString &cor);
QString VeiculosCondicaoStr(TpcnCondicaoVeiculo condicao);
QString VeiculosVinStr(const QString &vin);
QString VeiculosEspecieStr(int especie);
QString VeiculosTipoStr(int tipo);
QString VeiculosCombustivelStr(const QString &combustivel);
QString VeiculosTipoOperStr(TpcnTipoOperacao tipoOper);
QString ArmaTipoStr(TpcnTipoArma tipo);

} // namespace pcnConversao
