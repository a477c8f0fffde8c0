/*
 * Stores a counter sale as header, items and payments, in that order, because the item and payment
 * rows carry the header's key. codigoNota decides between inserting and updating the header, and
 * the two column tables drive both statements, so they write the same columns. Items are rewritten
 * inside the callback given to Estoque::AlteraVenda, payments directly. Nothing here spans the
 * statements with a transaction, so a failure half way leaves the earlier rows stored, and storing
 * again with the kept key replaces them.
 */
#include "app/counter/sale_rows.h"

#include "data/record_codes.h"
#include "data/stock_movement.h"
#include "data/shared_routines.h"
#include "fiscal/core/convert_error.h"
#include "platform/db/z_query.h"
#include "fiscal/util/fis_util_text.h"

#include <QDate>
#include <QStringList>
#include <QTime>

#include <iterator>

namespace Counter {

namespace {

// The customer columns of NFCE_CAPA and the ARQCLIC columns they copy.
struct ColunaCliente {
    // capa serves both as column and as parameter name in the header statement; cliente is the
    // column read from ARQCLIC.
    const char *capa, *cliente;
};
// A row's index here is also its index in the list of texts GravaVenda collects. Every loop runs
// over this table, so a new pair is copied and stored without further changes.
constexpr ColunaCliente kColunasCliente[] = {
    {"DEST_NOME", "COMERC"},  {"DEST_FANTASIA", "FANTASI"}, {"DEST_ENDERECO", "ENDERECO"},
    {"DEST_NUM", "NUMERO"},   {"DEST_COMPL", "COMPL"},      {"DEST_BAIRRO", "BAIRRO"},
    {"DEST_CIDADE", "MUN"},   {"DEST_UF", "UF"},            {"DEST_CEP", "CEP"},
    {"DEST_FONE", "FONE"},    {"DEST_INSCMUN", "IMUNI"},    {"DEST_INSCESTADUAL", "IESTA"},
    {"DEST_CPF_CNPJ", "CGC"},
};
constexpr const char *kColunasValor[] = {"SUBTOTAL", "DESC_VLR", "DESC_PERC", "TOTAL", "VLR_REC", "VLR_TROCO"};

QString L(const char *s) { return QString::fromLatin1(s); }

// An empty text is written as an empty text, never as null.
QString T(const QString &s) { return s.isNull() ? QStringLiteral("") : s; }


// Runs a statement whose one parameter is :COD_CAPA_NF, here the deletes that clear a sale's items
// or payments before they are written again.
void Executa(TZConnection &con, const QString &sql, int codigo)
{
    TZQuery q(&con);
    q.SQL.Add(sql);
    q.ParamByName(QStringLiteral("COD_CAPA_NF")).SetAsInteger(codigo);
    q.ExecSQL();
}

// The sale's items afresh, numbered from 1.
void GravaItens(TZConnection &con, const TVendaBalcao &venda)
{
    // Clearing the old rows first keeps an item taken off the sale from staying behind and lets
    // SEQ start over.
    Executa(con, QStringLiteral("delete from NFCE_ITENS where COD_CAPA_NF = :COD_CAPA_NF"), venda.codigoNota);
    int seq = 0;
    for (const TVendaItem &item : venda.itens) {
        TZQuery q(&con);
        q.SQL.Add(QStringLiteral(
            "insert into NFCE_ITENS (COD_CAPA_NF, SEQ, COD_PROD, NOME_PROD, COD_BARRA, UN_PROD, QUANT_VEND, "
            "PR_VENDA, VLR_TOTAL, ALIQICMS) values (:COD_CAPA_NF, :SEQ, :COD_PROD, :NOME_PROD, :COD_BARRA, "
            ":UN_PROD, :QUANT_VEND, :PR_VENDA, :VLR_TOTAL, :ALIQICMS)"));
        q.ParamByName(QStringLiteral("COD_CAPA_NF")).SetAsInteger(venda.codigoNota);
        // Counted up before use, so the first item gets 1 and the third gets 3.
        q.ParamByName(QStringLiteral("SEQ")).SetAsInteger(++seq);
        q.ParamByName(QStringLiteral("COD_PROD")).SetAsString(T(item.cod));
        q.ParamByName(QStringLiteral("NOME_PROD")).SetAsString(T(item.descricao));
        q.ParamByName(QStringLiteral("COD_BARRA")).SetAsString(T(item.codBarras));
        q.ParamByName(QStringLiteral("UN_PROD")).SetAsString(T(item.un));
        q.ParamByName(QStringLiteral("QUANT_VEND")).SetAsCurrency(item.quant);
        q.ParamByName(QStringLiteral("PR_VENDA")).SetAsCurrency(item.valor);
        q.ParamByName(QStringLiteral("VLR_TOTAL")).SetAsCurrency(item.total);
        q.ParamByName(QStringLiteral("ALIQICMS")).SetAsCurrency(item.aliqIcms);
        q.ExecSQL();
    }
}

} // namespace

void GravaVenda(TZConnection &con, TVendaBalcao &venda)
{
    // The customer copy.
    QStringList cliente(qsizetype(std::size(kColunasCliente)));
    // Without a customer both codes stay 0 and the texts stay null, which T turns into empty ones;
    // updating a sale whose customer was removed thus wipes the old copy. A code with no row in
    // ARQCLIC is still stored in DEST_COD, but with empty texts and city code 0.
    int destCod = 0, destCodCid = 0;
    if (!venda.codCliente.isEmpty()) {
        // A code that is no whole number raises here, before any row of the sale is touched.
        destCod = StrToInt(venda.codCliente);
        TZQuery cli(&con);
        cli.SQL.Add(QStringLiteral("select * from ARQCLIC where CODIGO = :CODIGO"));
        // The register holds its codes as text with leading zeros, so 42 has to be searched as
        // "00042".
        cli.ParamByName(QStringLiteral("CODIGO")).SetAsString(CodigoCadastro(destCod));
        cli.Open();
        if (!cli.IsEmpty()) {
            cli.First();
            for (size_t i = 0; i < std::size(kColunasCliente); ++i)
                cliente[qsizetype(i)] = cli.FieldByName(L(kColunasCliente[i].cliente)).AsString();
            destCodCid = SharedRoutines::fLocCodCidade(con, FisUtil::AsciiUpperCase(cli.FieldByName(QStringLiteral("UF")).AsString()),
                                       FisUtil::AsciiUpperCase(cli.FieldByName(QStringLiteral("MUN")).AsString()));
        }
    }
    // Matched to kColunasValor by position: the third value, descPerc, goes to the third column,
    // DESC_PERC. A change of order or length in one list needs the same change in the other.
    const Currency valores[] = {venda.subTotal, venda.descValor, venda.descPerc,
                              venda.total,    venda.recebido,  venda.troco};

    // The header: a new sale takes its key from its own insert.
    QStringList colunas{QStringLiteral("DEST_COD"), QStringLiteral("DEST_CODCID")};
    for (const ColunaCliente &c : kColunasCliente)
        colunas << L(c.capa);
    for (const char *c : kColunasValor)
        colunas << L(c);
    QStringList parametros;
    // Each parameter is named after its column, DEST_TOTAL style names included, so one set of
    // bindings below serves the insert and the update alike.
    for (const QString &c : colunas)
        parametros << u':' + c;
    TZQuery capa(&con);
    // Date, time and the status 'GERADA' are written only with a new sale; storing an existing one
    // again leaves all three as they are.
    if (venda.codigoNota == 0) {
        capa.SQL.Add(QStringLiteral("insert into NFCE_CAPA (DATA_NF, HORA_NF, STATUS_NF, ") +
                     colunas.join(QStringLiteral(", ")) + QStringLiteral(") values (:DATA_NF, :HORA_NF, 'GERADA', ") +
                     parametros.join(QStringLiteral(", ")) + QStringLiteral(") returning CODIGO"));
        capa.ParamByName(QStringLiteral("DATA_NF")).SetAsDate(QDate::currentDate());
        capa.ParamByName(QStringLiteral("HORA_NF")).SetAsTime(QTime::currentTime());
    } else {
        QStringList atribuicoes;
        for (qsizetype i = 0; i < colunas.size(); ++i)
            atribuicoes << colunas[i] + QStringLiteral(" = ") + parametros[i];
        capa.SQL.Add(QStringLiteral("update NFCE_CAPA set ") + atribuicoes.join(QStringLiteral(", ")) +
                     QStringLiteral(" where CODIGO = :CODIGO"));
        capa.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(venda.codigoNota);
    }
    capa.ParamByName(QStringLiteral("DEST_COD")).SetAsInteger(destCod);
    capa.ParamByName(QStringLiteral("DEST_CODCID")).SetAsInteger(destCodCid);
    for (size_t i = 0; i < std::size(kColunasCliente); ++i)
        capa.ParamByName(L(kColunasCliente[i].capa)).SetAsString(T(cliente[qsizetype(i)]));
    for (size_t i = 0; i < std::size(kColunasValor); ++i)
        capa.ParamByName(L(kColunasValor[i])).SetAsCurrency(valores[i]);
    capa.ExecSQL();
    // The insert hands back its key as a result row. It has to be taken before the items and
    // payments, which bind codigoNota, and it stays in the caller's sale if one of them fails.
    if (venda.codigoNota == 0)
        venda.codigoNota = int(capa.FieldByName(QStringLiteral("CODIGO")).AsInteger());

    // The items, numbered from 1; those of a numbered sale move its stock by what they change.
    Estoque::AlteraVenda(con, venda.codigoNota, [&] { GravaItens(con, venda); });

    // The payments; a code that is no whole number stops the storing here.
    Executa(con, QStringLiteral("delete from NFCE_PGTO where COD_CAPA_NF = :COD_CAPA_NF"), venda.codigoNota);
    for (const TVendaPagamento &p : venda.pagamentos) {
        TZQuery q(&con);
        q.SQL.Add(QStringLiteral("insert into NFCE_PGTO (COD_CAPA_NF, COD_FORMA, DESC_FORMA, VLR_FORMA) "
                                 "values (:COD_CAPA_NF, :COD_FORMA, :DESC_FORMA, :VLR_FORMA)"));
        q.ParamByName(QStringLiteral("COD_CAPA_NF")).SetAsInteger(venda.codigoNota);
        // The code is converted only when its turn comes. If the second of three is bad, the first
        // row is already stored; the next storing deletes it and writes all of them afresh.
        q.ParamByName(QStringLiteral("COD_FORMA")).SetAsInteger(StrToInt(p.cod));
        q.ParamByName(QStringLiteral("DESC_FORMA")).SetAsString(T(p.descricao));
        q.ParamByName(QStringLiteral("VLR_FORMA")).SetAsCurrency(p.valor);
        q.ExecSQL();
    }
}

} // namespace Counter
