/*
 * Works out one product's stock movement over a period and the texts for the report heading.
 * Fontes() describes each source as a select plus functions that add a row to the sums and turn it
 * into a line. CalcularMovimento runs each source twice, once for the days before the period and
 * once for the period itself, then merges the lines by date. TextosTituloMovimento formats the
 * resulting sums and balances for the report's labels.
 */
#include "registers/reports/movement_report.h"

#include "data/stock_movement.h"
#include "platform/db/z_query.h"
#include "registers/reports/report_format.h"

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace Relatorios {

namespace {

// One source of stock change: how its rows are read for the product in a
// span of dates (:COD, :INI and, for the period, :FIM) and what each row adds.
struct TFonte {
    // CalcularMovimento appends " and " with the date condition, so the text must end inside its
    // where clause, and an "or" at its top level would need brackets.
    QString selecao; // ... where <code> and <date>
    // Used in both the date condition and the "order by"; it carries the table alias where the
    // select is a join.
    const char16_t *campoData;
    // True where the item table is searched with the code trimmed: a 7 padded with spaces is sent
    // as plain 7. The other sources get the code exactly as passed in.
    bool codigoAparado;
    // The same function feeds the sums before and within the period, so both count a row alike.
    void (*somar)(TSomasMovimento &s, const TZQuery &q);
    TLinhaMovimento (*linha)(const TZQuery &q);
};

double F(const TZQuery &q, const char *campo) { return q.FieldByName(QString::fromLatin1(campo)).AsFloat(); }
QString T(const TZQuery &q, const char *campo) { return q.FieldByName(QString::fromLatin1(campo)).AsString(); }

// The documents count as the stock counts them (data/stock_movement.h), on
// their day of issue.
const std::vector<TFonte> &Fontes()
{
    // Built once, on the first call. The lambdas are stored as plain function pointers, so they
    // cannot capture anything.
    static const std::vector<TFonte> fontes = {
    {u"select DATA, QUANT, QUANT_AJUST, CODIGO_AJUS from AJUSTE_EST where COD_PROD = :COD"_s, u"DATA", false,
     [](TSomasMovimento &s, const TZQuery &q) { s.ajuste += F(q, "QUANT_AJUST"); },
     [](const TZQuery &q) {
         // The sign decides the type and stays in the line: -3 is listed as -3 with S, while 3 or
         // 0 gets E.
         const double ajuste = F(q, "QUANT_AJUST");
         return TLinhaMovimento{q.FieldByName(QStringLiteral("DATA")).AsDate(),
                                QStringLiteral("AJUSTE MANUAL PARA ") + Numero(F(q, "QUANT"), QStringLiteral("0.0000")) +
                                    QStringLiteral(" COD. [") + Numero(F(q, "CODIGO_AJUS"), QStringLiteral("000000")) +
                                    u']',
                                ajuste, ajuste < 0 ? QStringLiteral("S") : QStringLiteral("E")};
     }},
    {u"select DATA, REG, QUANT, TP_MOV from MOV_AVULSA_PROD where COD_PROD = :COD"_s, u"DATA", false,
     [](TSomasMovimento &s, const TZQuery &q) {
         (T(q, "TP_MOV") == u"S" ? s.saidasAvulsas : s.entradasAvulsas) += F(q, "QUANT");
     },
     [](const TZQuery &q) {
         // The line shows TP_MOV as read, while the sum above counts only S as an exit and puts
         // any other value with the entries.
         return TLinhaMovimento{q.FieldByName(QStringLiteral("DATA")).AsDate(),
                                QStringLiteral("MOVIMENTAÇÃO AVULSA COD. [") +
                                    Numero(F(q, "REG"), QStringLiteral("000000")) + u']',
                                F(q, "QUANT"), T(q, "TP_MOV")};
     }},
    {u"select C.DATA, C.DOCUMENTO, C.FORNEC, I.QUANT from COMPRAS_ITENS I join COMPRAS_CAP C on C.REG = I.REG "
     u"where I.COD_PROD = :COD"_s,
     u"C.DATA", false, [](TSomasMovimento &s, const TZQuery &q) { s.entradaNF += F(q, "QUANT"); },
     [](const TZQuery &q) {
         // The result column is plain DATA, without the alias that the date condition needs.
         return TLinhaMovimento{q.FieldByName(QStringLiteral("DATA")).AsDate(),
                                QStringLiteral("ENTRADA NF DOC. ") + T(q, "DOCUMENTO") + QStringLiteral(" - ") +
                                    T(q, "FORNEC"),
                                F(q, "QUANT"), QStringLiteral("E")};
     }},
    {u"select C.DATA_NF, C.NUMERO_NF, C.MODELO_NF, C.SERIE_NF, C.DEST_NOME, I.QUANT_VEND from NFCE_ITENS I "
     u"join NFCE_CAPA C on C.CODIGO = I.COD_CAPA_NF where I.COD_PROD = :COD and "_s +
         Estoque::CondicaoBaixa(Estoque::TDocumento::NFCe, u"C"_s),
     u"C.DATA_NF", true, [](TSomasMovimento &s, const TZQuery &q) { s.vendas += F(q, "QUANT_VEND"); },
     [](const TZQuery &q) {
         const QString sep = QStringLiteral(" - ");
         return TLinhaMovimento{q.FieldByName(QStringLiteral("DATA_NF")).AsDate(),
                                QStringLiteral("SAIDA NFCE NR. ") + T(q, "NUMERO_NF") + sep + T(q, "MODELO_NF") + sep +
                                    T(q, "SERIE_NF") + sep + T(q, "DEST_NOME"),
                                F(q, "QUANT_VEND"), QStringLiteral("S")};
     }},
    {u"select S.DTEMI, S.NR_NF, S.MODELO, S.SERIE, S.FIRMA, I.qtd from ARQ_SAI1 I join ARQ_SAI S on S.NR_NF = "
     u"I.nr_nf where I.codig = :COD and "_s +
         Estoque::CondicaoBaixa(Estoque::TDocumento::NFe, u"S"_s),
     u"S.DTEMI", false, [](TSomasMovimento &s, const TZQuery &q) { s.vendas += F(q, "qtd"); },
     [](const TZQuery &q) {
         // These sales add to the same vendas sum as the NFC-e ones, so the label lbVendaNFCE
         // shows both together.
         const QString sep = QStringLiteral(" - ");
         return TLinhaMovimento{q.FieldByName(QStringLiteral("DTEMI")).AsDate(),
                                QStringLiteral("SAIDA NFE NR. ") + T(q, "NR_NF") + sep + T(q, "MODELO") + sep +
                                    T(q, "SERIE") + sep + T(q, "FIRMA"),
                                F(q, "qtd"), QStringLiteral("S")};
     }},
    };
    return fontes;
}

} // namespace

// Returns the sums before inicio, the sums from inicio to fim with both days included, and one
// line for each row in the period. The lines carry no running balance.
TMovimentoProduto CalcularMovimento(TZConnection &con, const QString &codigo, const QDate &inicio, const QDate &fim)
{
    TMovimentoProduto m;
    // A query of its own, so the rows that a caller holds in another query on this connection stay
    // as they are.
    TZQuery q(&con);
    for (const TFonte &f : Fontes()) {
        const QString data = QString::fromUtf16(f.campoData);
        const QString cod = f.codigoAparado ? codigo.trimmed() : codigo;
        // Prepares the text and binds COD and INI, but leaves opening to the caller, because the
        // period query must bind FIM first.
        auto abrir = [&](const QString &condicao) {
            q.Close();
            q.SQL.Clear();
            q.SQL.Add(f.selecao + QStringLiteral(" and ") + condicao);
            q.ParamByName(QStringLiteral("COD")).SetAsString(cod);
            q.ParamByName(QStringLiteral("INI")).SetAsDate(inicio);
        };
        // Strictly before the start, so no day counts twice: with a start on the 10th, the 9th
        // goes to anterior and the 10th to periodo.
        abrir(data + QStringLiteral(" < :INI"));
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            f.somar(m.anterior, q);
        abrir(data + QStringLiteral(" between :INI and :FIM order by ") + data);
        q.ParamByName(QStringLiteral("FIM")).SetAsDate(fim);
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            f.somar(m.periodo, q);
            m.linhas.append(f.linha(q));
        }
    }
    // Each source is in date order by itself, but the sources follow one another. The stable sort
    // keeps the order of Fontes() within a day, so an adjustment comes before a sale of the same
    // date.
    std::stable_sort(m.linhas.begin(), m.linhas.end(),
                     [](const TLinhaMovimento &a, const TLinhaMovimento &b) { return a.data < b.data; });
    return m;
}

TTextos TextosTituloMovimento(const TMovimentoProduto &m, const QString &produto, const QString &periodo)
{
    const QString mascara = QStringLiteral("0.0000");
    auto n = [&](double v) { return Numero(v, mascara); };
    // This is the net of all adjustments in the period, so only one of the two labels is filled:
    // +5 and -2 give 3 in lbAjusteEntradas and zero in lbAjusteSaidas. A negative net goes to
    // lbAjusteSaidas with "(-)" after it.
    const double ajuste = m.periodo.ajuste;
    return {
        {QStringLiteral("lbProduto"), QStringLiteral("PRODUTO.: ") + produto},
        {QStringLiteral("lbPeriodo"), QStringLiteral("PERIODO MOVIMENTAÇÃO.: ") + periodo},
        {QStringLiteral("lbSaldoAnterior"), n(m.SaldoAnterior())},
        {QStringLiteral("lbAjusteSaidas"), ajuste < 0 ? n(ajuste) + QStringLiteral("(-)") : n(0)},
        {QStringLiteral("lbAjusteEntradas"), n(ajuste < 0 ? 0 : ajuste)},
        {QStringLiteral("lbEntradaNF"), n(m.periodo.entradaNF)},
        {QStringLiteral("lbMovSaidas"), n(m.periodo.saidasAvulsas)},
        {QStringLiteral("lbMovEntradas"), n(m.periodo.entradasAvulsas)},
        {QStringLiteral("lbVendaNFCE"), n(m.periodo.vendas)},
        {QStringLiteral("lbSaldoFinal"), n(m.SaldoFinal())},
    };
}

} // namespace Relatorios
