// Test support: a sale stored as the program stores it, in NFCE_CAPA with
// its NFCE_ITENS and NFCE_PGTO, on a database of the program's schema
// (TempSchemaDatabase), for the tests that read stored sales: the issuing
// service's and the fiscal-file windows'. The counter's columns are always
// written (empty texts as empty, never null); the columns (number,
// key, sending, tax totals) and each item's written-back tax figures only
// when given.
//
//   SaleRowsTest::Venda v;
//   v.itens.push_back({.codigo = "1", .nome = "PRODUTO 1", .preco = 10, .total = 10});
//   v.pagamentos.push_back({.forma = 1, .valor = 10});
//   const int codigo = SaleRowsTest::GravarVenda(con, v);   // CODIGO from the table's generator
#pragma once

#include "platform/db/z_connection.h"
#include "platform/db/z_query.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>
#include <vector>

namespace SaleRowsTest {

// An item's tax figures, as the issuing service writes them back.
struct Figuras {
    QString cfop = {}, ncm = {}, cst = {}, cstPis = {}, cstCofins = {};
    double bcIcms = 0, vlrIcms = 0;
    double bcPis = 0, aliqPis = 0, vlrPis = 0;
    double bcCofins = 0, aliqCofins = 0, vlrCofins = 0;
    double desconto = 0; // VLR_DESC
};

// One line of NFCE_ITENS.
struct Item {
    QString codigo = {};             // COD_PROD
    QString nome = {};               // NOME_PROD
    QString barras = {};             // COD_BARRA
    QString unidade = QStringLiteral("UN");
    double quantidade = 1;           // QUANT_VEND
    double preco = 0;                // PR_VENDA
    double total = 0;                // VLR_TOTAL
    double aliqIcms = 0;             // ALIQICMS
    std::optional<Figuras> figuras = {}; // none before the sale is issued
};

// One line of NFCE_PGTO.
struct Pagamento {
    int forma = 1;                   // COD_FORMA
    double valor = 0;                // VLR_FORMA
    QString descricao = QStringLiteral("DINHEIRO");
};

// The DEST_ columns.
struct Destinatario {
    int codigo = 0;                  // DEST_COD; 0 without a customer, as the counter stores it
    QString nome = {}, endereco = {}, numero = {}, complemento = {}, bairro = {}, cidade = {}, uf = {}, cep = {},
            cpfCnpj = {};
    int codCid = 0;                  // DEST_CODCID
};

// The columns the issuing service fills when the sale is issued.
struct Emissao {
    int numero = 0;                  // NUMERO_NF
    QString modelo = QStringLiteral("65"), serie = {}, chave = {};
    QDate envio = {};                // DT_ENVIO
    QTime horaEnvio = {};            // HORA_ENVIO
    int tpPgto = 0;                  // TP_PGTO
    double baseIcms = 0, vlrIcms = 0, vlrPis = 0, vlrCofins = 0;
};

struct Venda {
    QDate data = {};                 // DATA_NF; null: today
    QTime hora = {};                 // HORA_NF; null: now
    QString status = QStringLiteral("GERADA");
    Destinatario dest = {};
    double subtotal = 0, desconto = 0, descPerc = 0, total = 0, recebido = 0, troco = 0;
    std::vector<Item> itens = {};
    std::vector<Pagamento> pagamentos = {};
    std::optional<Emissao> emissao = {};
};

namespace detalhe {

inline QString T(const QString &s) { return s.isNull() ? QStringLiteral("") : s; }

// An insert of the columns given, each bound to its value.
inline TZQuery Insercao(TZConnection &con, const QString &tabela, const QStringList &colunas,
                        const QString &depois = QString())
{
    TZQuery q(&con);
    QStringList parametros;
    for (const QString &c : colunas)
        parametros << u':' + c;
    q.SQL.Add(QStringLiteral("insert into %1 (%2) values (%3)%4")
                  .arg(tabela, colunas.join(QStringLiteral(", ")), parametros.join(QStringLiteral(", ")), depois));
    return q;
}

} // namespace detalhe

// Stores the sale with its items (numbered from 1) and payments; returns its CODIGO.
inline int GravarVenda(TZConnection &con, const Venda &v)
{
    using detalhe::T;
    QStringList colunas = {"DATA_NF",       "HORA_NF",     "STATUS_NF",  "DEST_COD",    "DEST_NOME",
                           "DEST_ENDERECO", "DEST_NUM",    "DEST_COMPL", "DEST_BAIRRO", "DEST_CIDADE",
                           "DEST_UF",       "DEST_CEP",    "DEST_CPF_CNPJ", "DEST_CODCID", "SUBTOTAL",
                           "DESC_VLR",      "DESC_PERC",   "TOTAL",      "VLR_REC",     "VLR_TROCO"};
    if (v.emissao)
        colunas << QStringList{"NUMERO_NF", "MODELO_NF", "SERIE_NF", "CHAVE_NF", "DT_ENVIO", "HORA_ENVIO",
                               "TP_PGTO",   "VBASEICMS", "VLR_ICMS", "VLR_PIS",  "VLR_COFINS"};
    TZQuery capa = detalhe::Insercao(con, QStringLiteral("NFCE_CAPA"), colunas, QStringLiteral(" returning CODIGO"));
    const auto par = [&capa](const char *nome) -> TZParam & { return capa.ParamByName(QString::fromLatin1(nome)); };
    par("DATA_NF").SetAsDate(v.data.isValid() ? v.data : QDate::currentDate());
    par("HORA_NF").SetAsTime(v.hora.isValid() ? v.hora : QTime::currentTime());
    par("STATUS_NF").SetAsString(v.status);
    par("DEST_COD").SetAsInteger(v.dest.codigo);
    par("DEST_NOME").SetAsString(T(v.dest.nome));
    par("DEST_ENDERECO").SetAsString(T(v.dest.endereco));
    par("DEST_NUM").SetAsString(T(v.dest.numero));
    par("DEST_COMPL").SetAsString(T(v.dest.complemento));
    par("DEST_BAIRRO").SetAsString(T(v.dest.bairro));
    par("DEST_CIDADE").SetAsString(T(v.dest.cidade));
    par("DEST_UF").SetAsString(T(v.dest.uf));
    par("DEST_CEP").SetAsString(T(v.dest.cep));
    par("DEST_CPF_CNPJ").SetAsString(T(v.dest.cpfCnpj));
    par("DEST_CODCID").SetAsInteger(v.dest.codCid);
    par("SUBTOTAL").SetAsFloat(v.subtotal);
    par("DESC_VLR").SetAsFloat(v.desconto);
    par("DESC_PERC").SetAsFloat(v.descPerc);
    par("TOTAL").SetAsFloat(v.total);
    par("VLR_REC").SetAsFloat(v.recebido);
    par("VLR_TROCO").SetAsFloat(v.troco);
    if (const auto &e = v.emissao) {
        par("NUMERO_NF").SetAsInteger(e->numero);
        par("MODELO_NF").SetAsString(T(e->modelo));
        par("SERIE_NF").SetAsString(T(e->serie));
        par("CHAVE_NF").SetAsString(T(e->chave));
        par("DT_ENVIO").SetAsDate(e->envio);
        par("HORA_ENVIO").SetAsTime(e->horaEnvio);
        par("TP_PGTO").SetAsInteger(e->tpPgto);
        par("VBASEICMS").SetAsFloat(e->baseIcms);
        par("VLR_ICMS").SetAsFloat(e->vlrIcms);
        par("VLR_PIS").SetAsFloat(e->vlrPis);
        par("VLR_COFINS").SetAsFloat(e->vlrCofins);
    }
    capa.ExecSQL();
    const int codigo = int(capa.FieldByName(QStringLiteral("CODIGO")).AsInteger());

    int seq = 0;
    for (const Item &i : v.itens) {
        QStringList cols = {"COD_CAPA_NF", "SEQ",      "COD_PROD",  "NOME_PROD", "COD_BARRA",
                            "UN_PROD",     "QUANT_VEND", "PR_VENDA", "VLR_TOTAL", "ALIQICMS"};
        if (i.figuras)
            cols << QStringList{"CFOP",  "NCM",    "CST",      "CSTPIS",     "CSTCOFINS", "ICMSBC",
                                "VLRICMS", "BCPIS", "ALIQPIS", "VLRPIS",     "BCCOFINS",  "ALIQCOFINS",
                                "VLRCOFINS", "VLR_DESC"};
        TZQuery q = detalhe::Insercao(con, QStringLiteral("NFCE_ITENS"), cols);
        const auto p = [&q](const char *nome) -> TZParam & { return q.ParamByName(QString::fromLatin1(nome)); };
        p("COD_CAPA_NF").SetAsInteger(codigo);
        p("SEQ").SetAsInteger(++seq);
        p("COD_PROD").SetAsString(T(i.codigo));
        p("NOME_PROD").SetAsString(T(i.nome));
        p("COD_BARRA").SetAsString(T(i.barras));
        p("UN_PROD").SetAsString(T(i.unidade));
        p("QUANT_VEND").SetAsFloat(i.quantidade);
        p("PR_VENDA").SetAsFloat(i.preco);
        p("VLR_TOTAL").SetAsFloat(i.total);
        p("ALIQICMS").SetAsFloat(i.aliqIcms);
        if (const auto &f = i.figuras) {
            p("CFOP").SetAsString(T(f->cfop));
            p("NCM").SetAsString(T(f->ncm));
            p("CST").SetAsString(T(f->cst));
            p("CSTPIS").SetAsString(T(f->cstPis));
            p("CSTCOFINS").SetAsString(T(f->cstCofins));
            p("ICMSBC").SetAsFloat(f->bcIcms);
            p("VLRICMS").SetAsFloat(f->vlrIcms);
            p("BCPIS").SetAsFloat(f->bcPis);
            p("ALIQPIS").SetAsFloat(f->aliqPis);
            p("VLRPIS").SetAsFloat(f->vlrPis);
            p("BCCOFINS").SetAsFloat(f->bcCofins);
            p("ALIQCOFINS").SetAsFloat(f->aliqCofins);
            p("VLRCOFINS").SetAsFloat(f->vlrCofins);
            p("VLR_DESC").SetAsFloat(f->desconto);
        }
        q.ExecSQL();
    }

    for (const Pagamento &pg : v.pagamentos) {
        TZQuery q = detalhe::Insercao(con, QStringLiteral("NFCE_PGTO"),
                                      {"COD_CAPA_NF", "COD_FORMA", "DESC_FORMA", "VLR_FORMA"});
        q.ParamByName(QStringLiteral("COD_CAPA_NF")).SetAsInteger(codigo);
        q.ParamByName(QStringLiteral("COD_FORMA")).SetAsInteger(pg.forma);
        q.ParamByName(QStringLiteral("DESC_FORMA")).SetAsString(T(pg.descricao));
        q.ParamByName(QStringLiteral("VLR_FORMA")).SetAsFloat(pg.valor);
        q.ExecSQL();
    }
    return codigo;
}

} // namespace SaleRowsTest
