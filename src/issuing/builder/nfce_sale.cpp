/*
 * Reads a stored counter sale into plain values and writes the tax figures of its items back.
 * LerVendaNFCe runs one query each for the header, the items and the payments, then gathers the
 * item codes in the register's 13-character form and passes them to LerProdutosCadastro, which
 * returns the product rows keyed by that same form. TGravacaoFiguras goes the other way: it holds
 * one update statement for one sale, and Grava binds an item's figures and executes it. No
 * transaction is opened or committed here.
 */
#include "issuing/builder/nfce_sale.h"

#include "platform/db/batched_read.h"
#include "platform/db/z_connection.h"
#include "platform/db/z_query.h"

#include <QStringList>

#include <algorithm>

namespace {

// Binds codigo to :CODIGO, the parameter name the three statements of LerVendaNFCe share, and
// hands the open query to the caller by value. A statement passed here must contain that
// parameter.
TZQuery Aberta(TZConnection &con, const QString &sql, int codigo)
{
    TZQuery q(&con);
    q.SQL.Add(sql);
    q.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(codigo);
    q.Open();
    return q;
}

// These three readers take a column by name from the query's current row, so the column must be in
// the select list and the cursor on the wanted row.
QString Texto(const TZQuery &q, const char *campo) { return q.FieldByName(QString::fromLatin1(campo)).AsString(); }
Currency Valor(const TZQuery &q, const char *campo) { return q.FieldByName(QString::fromLatin1(campo)).AsCurrency(); }
int Inteiro(const TZQuery &q, const char *campo) { return int(q.FieldByName(QString::fromLatin1(campo)).AsInteger()); }

} // namespace

TVendaNFCe LerVendaNFCe(TZConnection &con, int codigo)
{
    TVendaNFCe v;
    const TZQuery capa = Aberta(con, QStringLiteral("select DEST_CPF_CNPJ, DEST_NOME, DEST_FONE, DEST_CEP, DEST_ENDERECO, DEST_NUM, "
                                                     "DEST_COMPL, DEST_BAIRRO, DEST_CODCID, DEST_CIDADE, DEST_UF, DEST_COD, "
                                                     "SUBTOTAL, DESC_VLR, VLR_TROCO from NFCE_CAPA where CODIGO = :CODIGO"), codigo);
    v.DEST_CPF_CNPJ = Texto(capa, "DEST_CPF_CNPJ");
    v.DEST_NOME = Texto(capa, "DEST_NOME");
    v.DEST_FONE = Texto(capa, "DEST_FONE");
    v.DEST_CEP = Texto(capa, "DEST_CEP");
    v.DEST_ENDERECO = Texto(capa, "DEST_ENDERECO");
    v.DEST_NUM = Texto(capa, "DEST_NUM");
    v.DEST_COMPL = Texto(capa, "DEST_COMPL");
    v.DEST_BAIRRO = Texto(capa, "DEST_BAIRRO");
    v.DEST_CODCID = Inteiro(capa, "DEST_CODCID");
    v.DEST_CIDADE = Texto(capa, "DEST_CIDADE");
    v.DEST_UF = Texto(capa, "DEST_UF");
    v.DEST_COD = Inteiro(capa, "DEST_COD");
    v.SUBTOTAL = Valor(capa, "SUBTOTAL");
    v.DESC_VLR = Valor(capa, "DESC_VLR");
    v.VLR_TROCO = Valor(capa, "VLR_TROCO");

    // There is no order by, so code that needs an item's number must use its SEQ and not its
    // position in the vector.
    TZQuery itens = Aberta(con, QStringLiteral("select SEQ, COD_PROD, NOME_PROD, UN_PROD, QUANT_VEND, PR_VENDA, VLR_TOTAL, "
                                                "ALIQICMS from NFCE_ITENS where COD_CAPA_NF = :CODIGO"), codigo);
    // The braces fill TItemVendaNFCe by position. Its texts and its Currency fields stand side by
    // side, so swapping two of the same type would still compile; keep the order of the struct.
    for (itens.First(); !itens.Eof(); itens.Next())
        v.itens.push_back({Inteiro(itens, "SEQ"), Texto(itens, "COD_PROD"), Texto(itens, "NOME_PROD"),
                           Texto(itens, "UN_PROD"), Valor(itens, "QUANT_VEND"), Valor(itens, "PR_VENDA"),
                           Valor(itens, "VLR_TOTAL"), Valor(itens, "ALIQICMS")});

    TZQuery pgto = Aberta(con, QStringLiteral("select COD_FORMA, VLR_FORMA from NFCE_PGTO where COD_CAPA_NF = :CODIGO"), codigo);
    for (pgto.First(); !pgto.Eof(); pgto.Next())
        v.pagamentos.push_back({Inteiro(pgto, "COD_FORMA"), Valor(pgto, "VLR_FORMA")});

    QStringList codigos;
    for (const TItemVendaNFCe &i : v.itens) {
        // Pads the code on the left to the 13 characters of CODIG: "1001" gets nine blanks. A code
        // of 13 characters or more gets none and is kept whole. Whoever looks up v.produtos has to
        // build the key in the same way.
        const QString codig = QString(std::max<qsizetype>(0, 13 - i.COD_PROD.size()), u' ') + i.COD_PROD;
        // A product sold on several lines is asked for once.
        if (!codigos.contains(codig))
            codigos << codig;
    }
    v.produtos = LerProdutosCadastro(con, codigos);
    return v;
}

// A code without a row in ITENS simply has no entry in the result, and an empty list of codes
// leaves the result without entries; the caller has to check before using a product.
QHash<QString, TProdutoCadastro> LerProdutosCadastro(TZConnection &con, const QStringList &codigos)
{
    // As bound values, some hundred a statement.
    QHash<QString, TProdutoCadastro> produtos;
    LerEmLotes(con,
               QStringLiteral("select CODIG, CLFISCAL, CFOP, UNITA, CEST, CST, CSTS, CSTPIS, CSTCOFINS, ICMG, CST_IBSCBS, "
                              "CCLASSTRIB, PREDBC from ITENS where CODIG in (%1)"),
               codigos, 500, [&produtos](const TZQuery &prod) {
                   // The key is CODIG as the database returns it, not the text that was asked for,
                   // so both must have the same padding for a lookup to succeed.
                   const QString codig = Texto(prod, "CODIG");
                   // QHash::insert would replace an existing value, so this test is what keeps the
                   // first row of a repeated code. The braces below follow the field order of
                   // TProdutoCadastro.
                   if (!produtos.contains(codig))
                       produtos.insert(codig, {Texto(prod, "CLFISCAL"), Texto(prod, "CFOP"), Texto(prod, "UNITA"),
                                               Texto(prod, "CEST"), Texto(prod, "CST"), Texto(prod, "CSTS"),
                                               Texto(prod, "CSTPIS"), Texto(prod, "CSTCOFINS"), Valor(prod, "ICMG"),
                                               Texto(prod, "CST_IBSCBS"), Texto(prod, "CCLASSTRIB"),
                                               Valor(prod, "PREDBC")});
               });
    return produtos;
}

// Only puts the statement together; nothing is executed until Grava. The query keeps using con,
// which therefore has to outlive the calls to Grava.
TGravacaoFiguras::TGravacaoFiguras(TZConnection &con, int codigo)
    : FQuery(std::make_unique<TZQuery>(&con)), FCodigo(codigo)
{
    FQuery->SQL.Add(QStringLiteral(
        "update NFCE_ITENS set CFOP = :CFOP, CEST = :CEST, NCM = :NCM, CST = :CST, CSTPis = :CSTPIS, "
        "CSTCofins = :CSTCOFINS, IcmsBC = :ICMSBC, AliqIcms = :ALIQICMS, VlrIcms = :VLRICMS, "
        "BcPis = :BCPIS, AliqPis = :ALIQPIS, VlrPis = :VLRPIS, BcCofins = :BCCOFINS, "
        "AliqCofins = :ALIQCOFINS, VlrCofins = :VLRCOFINS, VLR_Desc = :VLR_DESC "
        "where COD_CAPA_NF = :COD_CAPA_NF and SEQ = :SEQ"));
}

// Defined here and not in the header, where TZQuery is only declared: unique_ptr needs the
// complete type to delete it.
TGravacaoFiguras::~TGravacaoFiguras() = default;

void TGravacaoFiguras::Grava(const TFigurasItemNFCe &f)
{
    TZQuery &q = *FQuery;
    q.Prepare();
    // The explicit reference return matters: with a deduced type the lambda would return a copy,
    // and the values would not reach the query's own parameters.
    const auto par = [&](const char *nome) -> TZParam & { return q.ParamByName(QString::fromLatin1(nome)); };
    par("CFOP").SetAsString(f.CFOP);
    par("CEST").SetAsString(f.CEST);
    par("NCM").SetAsString(f.NCM);
    par("CST").SetAsString(f.CST);
    par("CSTPIS").SetAsString(f.CSTPis);
    par("CSTCOFINS").SetAsString(f.CSTCofins);
    par("ICMSBC").SetAsCurrency(f.IcmsBC);
    par("ALIQICMS").SetAsCurrency(f.AliqIcms);
    par("VLRICMS").SetAsCurrency(f.VlrIcms);
    par("BCPIS").SetAsCurrency(f.BcPis);
    par("ALIQPIS").SetAsCurrency(f.AliqPis);
    par("VLRPIS").SetAsCurrency(f.VlrPis);
    par("BCCOFINS").SetAsCurrency(f.BcCofins);
    par("ALIQCOFINS").SetAsCurrency(f.AliqCofins);
    par("VLRCOFINS").SetAsCurrency(f.VlrCofins);
    par("VLR_DESC").SetAsCurrency(f.VLR_Desc);
    // The key joins the sale fixed at construction with the item's SEQ, so one object can write to
    // the rows of a single sale only. All parameters are set anew at each call, so nothing remains
    // from the item before.
    par("COD_CAPA_NF").SetAsInteger(FCodigo);
    par("SEQ").SetAsInteger(f.SEQ);
    q.ExecSQL();
}
