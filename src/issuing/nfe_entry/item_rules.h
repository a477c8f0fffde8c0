// The item-entry rules of the NF-e entry window that need no widget: the
// checks of the item row's fields with their refusal texts, the conversion
// of bars into kilograms, the right-aligned product code and the lines of
// the modality and IPI CST lists.
//
//   const TFormatSettings fs;                               // "," and "."
//   fChecaVUnit("1234,5", fs).texto;                        // "1.234,5000"
//   fChecaIcms("18", "040", fs).mensagem;                   // "Aliquota Invalida para o Produto com CST Informado"
//   fConverteBarras(Currency(10), Currency(3), Currency::FromRaw(25000));   // {30.00, 4.0000, 7.5000}
//   fCodigoAlinhado("12");                                  // "           12"
#pragma once

#include "fiscal/core/currency.h"
#include "fiscal/core/fis_consts.h"
#include "fiscal/core/line_value.h"

#include <QString>
#include <QStringList>

#include <optional>

inline const QString kQuantidadeInvalida = QStringLiteral("Informe Quantidade Valida!");
inline const QString kEstoqueNegativo =
    QStringLiteral("ESTOQUE NÃO PODE FICAR NEGATIVO!\rVERIFIQUE QUANTIDADE INFORMADA");
inline const QString kVUnitInvalido = QStringLiteral("Informe Valor Unitario Valido!");
inline const QString kIcmsInvalido = QStringLiteral("Informe ICMS Valido!");
inline const QString kAliquotaCst = QStringLiteral("Aliquota Invalida para o Produto com CST Informado");
inline const QString kIpiInvalido = QStringLiteral("Informe IPI Valido!");
inline const QString kAliqSTInvalida = QStringLiteral("Informe Aliquota ST Valida!");
inline const QString kAliqSTComST = QStringLiteral("Aliquota Invalida para Produto com ST");
inline const QString kAliqSTSemST = QStringLiteral("Aliquota Invalida para Produto sem ST ou CST Informado");
inline const QString kIcmsComST = QStringLiteral("ALIQUOTA ICMS DEVE SER INFORMADA COM ST");

// The outcome of leaving a field: accepted with its rewritten text, or
// refused with the message; `limpaItem` refusals also abandon the item.
struct TChecagemItem {
    bool aceita = true;
    QString texto;
    QString mensagem;
    bool limpaItem = false;
};

// A typed amount read as the windows read numbers (ReadCurrency), with the
// separators given; none when empty or not a number.
std::optional<Currency> fLeValor(const QString &texto, const TFormatSettings &fs);
// ",0.0000" and ",0.00": the amount with thousands separators.
QString fTexto4(Currency valor, const TFormatSettings &fs);
QString fTexto2(Currency valor, const TFormatSettings &fs);

// Quantity: required; with `validaEstoque` no more than the stock shown.
TChecagemItem fChecaQuantidade(const QString &texto, Currency estoque, bool validaEstoque,
                               const TFormatSettings &fs);
TChecagemItem fChecaVUnit(const QString &texto, const TFormatSettings &fs);
// ICMS rate: above zero only with the CST 000, 010, 020, 030 or 070.
TChecagemItem fChecaIcms(const QString &texto, const QString &cst, const TFormatSettings &fs);
TChecagemItem fChecaIpi(const QString &texto, const TFormatSettings &fs);
// ICMS ST rate: zero only without ST ("S" in `st`), above zero only with ST
// and the CST 010, 030 or 070.
TChecagemItem fChecaAliqST(const QString &texto, const QString &st, const QString &cst,
                           const TFormatSettings &fs);
// Registration: an ST rate needs an ICMS rate. Empty when accepted.
QString fChecaRegistro(Currency aliqST, Currency icms);

// Bars into kilograms (ConverteBarrasEmQuilos) by the product's kilograms
// per bar `coefi`; none when it has none.
std::optional<TConversaoBarras> fConverteBarras(Currency preco, Currency quantidade, Currency coefi);

// A product code right-aligned to 13 characters with blanks, as ITENS holds it.
QString fCodigoAlinhado(const QString &codigo);

// The lines of the item-entry lists.
QStringList fLinhasModIcms();
QStringList fLinhasModST();
QStringList fLinhasCstIpi();
QStringList fLinhasOrigem();   // eight origins and an empty ninth line
// The line a stored code selects: a modality code "0" ... `ultimo` the line
// after the first (which is none, blank); an IPI CST its own line; -1 (no
// line) for an IPI CST not in the list.
int fLinhaModalidade(const QString &codigo, int ultimo);
int fLinhaCstIpi(const QString &cst);
