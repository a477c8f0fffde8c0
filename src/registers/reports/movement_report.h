// The product-movement report's data: the opening balance from every stock
// change before the period (counts, manual movements, goods receipts by
// their saving date, NFC-e sales and NF-e by their day of issue, counted as
// the stock counts them: numbered, not cancelled nor withdrawn), one line a
// movement inside the period in date order, the period's totals and the
// final balance; and the texts of the report's title block.
//
//   Relatorios::TMovimentoProduto m = Relatorios::CalcularMovimento(con, u"1"_s, ini, fim);
//   m.SaldoAnterior() ... m.SaldoFinal();  m.linhas[0].descricao == "ENTRADA NF DOC. 123 - 00002"
#pragma once

#include "registers/reports/sales_report.h"

#include <QDate>
#include <QList>
#include <QString>

class TZConnection;

namespace Relatorios {

struct TLinhaMovimento {
    QDate data;
    QString descricao;
    double quant = 0;
    QString tipo; // "E" or "S"
};

// Sums of one span of time: before the period, or inside it.
struct TSomasMovimento {
    double ajuste = 0;          // A: AJUSTE_EST.QUANT_AJUST
    double entradasAvulsas = 0; // ME: MOV_AVULSA_PROD not "S"
    double saidasAvulsas = 0;   // MS: MOV_AVULSA_PROD "S"
    double entradaNF = 0;       // R: COMPRAS_ITENS
    double vendas = 0;          // V: NFCE_ITENS of numbered sales and ARQ_SAI1 of NF-e, not cancelled
    double Saldo() const { return ajuste + entradaNF + entradasAvulsas - (vendas + saidasAvulsas); }
};

struct TMovimentoProduto {
    TSomasMovimento anterior;
    TSomasMovimento periodo;
    QList<TLinhaMovimento> linhas; // in date order; a date's lines in source order
    double SaldoAnterior() const { return anterior.Saldo(); }
    double SaldoFinal() const { return SaldoAnterior() + periodo.Saldo(); }
};

// `codigo` as the code field holds it (NFC-e items are compared trimmed).
// Raises EZSQLException on a database error.
TMovimentoProduto CalcularMovimento(TZConnection &con, const QString &codigo, const QDate &inicio, const QDate &fim);

// The title block: product, period and the balance rows.
TTextos TextosTituloMovimento(const TMovimentoProduto &m, const QString &produto, const QString &periodo);

} // namespace Relatorios
