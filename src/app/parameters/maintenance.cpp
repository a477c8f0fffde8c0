/*
 * Repairs sales and product data directly in SQL. The operations are independent of each other and
 * share only the connection and the Exec helper. Some are one or a few set-based updates; the
 * others walk a query and issue further statements for each row through Exec, which uses a query
 * object of its own, so the outer cursor keeps its place. Product codes are compared as text, so
 * they must keep their leading blanks for ordering and matching to work.
 */
#include "app/parameters/maintenance.h"

#include "data/record_codes.h"

#include "fiscal/core/convert_error.h"
#include "platform/db/db_error.h"
#include "platform/db/z_query.h"
#include "fiscal/util/fis_util_encoding.h"

#include <vector>

namespace {

// Runs one statement that returns no rows. Each name in params must appear in the SQL as :name.
void Exec(TZConnection &con, const QString &sql, const std::vector<std::pair<QString, QVariant>> &params = {})
{
    TZQuery q(&con);
    q.SQL.Add(sql);
    for (const auto &[name, value] : params)
        q.ParamByName(name).SetValue(value);
    q.ExecSQL();
}

} // namespace

// The item updates must come first, because the sale totals are summed from the values they store.
// With rate 1.65, a total of 100 and a discount of 10, the base is 90 and VlrPis is 1.485. The
// last statement has no where clause: all sales are totalled again, and one without items gets
// null, since sum over no rows is null.
void pAjustaPisCofins(TZConnection &con, double aliqPis, double aliqCofins)
{
    Exec(con,
         "update NFCE_ITENS set BcPis = VLR_TOTAL - VLR_Desc, AliqPis = :aliq, "
         "VlrPis = (VLR_TOTAL - VLR_Desc) * :aliq2 / 100 where AliqPis = 0 or AliqPis is null",
         {{"aliq", aliqPis}, {"aliq2", aliqPis}});
    Exec(con,
         "update NFCE_ITENS set BcCofins = VLR_TOTAL - VLR_Desc, AliqCofins = :aliq, "
         "VlrCofins = (VLR_TOTAL - VLR_Desc) * :aliq2 / 100 where AliqCofins = 0 or AliqCofins is null",
         {{"aliq", aliqCofins}, {"aliq2", aliqCofins}});
    Exec(con, "update NFCE_CAPA c set "
              "VLR_PIS = (select sum(i.VlrPis) from NFCE_ITENS i where i.COD_CAPA_NF = c.CODIGO), "
              "VLR_COFINS = (select sum(i.VlrCofins) from NFCE_ITENS i where i.COD_CAPA_NF = c.CODIGO)");
}

void pAjustaNFExcluida(TZConnection &con)
{
    Exec(con, "update NFCE_CAPA set CHAVE_NF = null, MODELO_NF = null, SERIE_NF = null, DT_ENVIO = null, "
              "HORA_ENVIO = null, NUMERO_NF = null where STATUS_NF = :st",
         {{"st", QStringLiteral("EXCLUIDA")}});
}

// The outer query lists each repeated barcode once, leaving null and empty ones out. The inner one
// fetches its carriers.
void pAjustaCodBarraRepetido(TZConnection &con)
{
    TZQuery rep(&con);
    rep.SQL.Add("select BARRAC from ITENS where BARRAC is not null and BARRAC <> '' "
                "group by BARRAC having count(*) > 1");
    rep.Open();
    for (rep.First(); !rep.Eof(); rep.Next()) {
        const QString barra = rep.FieldByName("BARRAC").AsString();
        TZQuery linhas(&con);
        linhas.SQL.Add("select CODIG from ITENS where BARRAC = :b");
        linhas.ParamByName("b").SetAsString(barra);
        linhas.Open();
        linhas.First();
        // First followed by Next steps over the row that keeps the barcode; the loop clears it on
        // the rest.
        for (linhas.Next(); !linhas.Eof(); linhas.Next())
            Exec(con, "update ITENS set BARRAC = null where CODIG = :c",
                 {{"c", linhas.FieldByName("CODIG").AsString()}});
    }
}

void pRetiraSemGtin(TZConnection &con)
{
    Exec(con, "update ITENS set BARRAC = null where BARRAC = :b", {{"b", QStringLiteral("SEM GTIN")}});
}

// Works one description at a time: the lowest code survives, and each further row hands over its
// references and supplier before it is deleted.
int pMesclaProdutosDuplicados(TZConnection &con)
{
    TZQuery dup(&con);
    dup.SQL.Add("select DESCR from ITENS group by DESCR having count(*) > 1");
    dup.Open();
    for (dup.First(); !dup.Eof(); dup.Next()) {
        TZQuery linhas(&con);
        // Codes padded to one width sort as text in numeric order, so the first row is the lowest
        // code.
        linhas.SQL.Add("select CODIG, FORNECEDOR from ITENS where DESCR = :d order by CODIG");
        linhas.ParamByName("d").SetValue(dup.FieldByName("DESCR").Value());
        linhas.Open();
        linhas.First();
        const QString sobrevivente = linhas.FieldByName("CODIG").AsString();
        QVariant fornecedor = linhas.FieldByName("FORNECEDOR").Value();
        for (linhas.Next(); !linhas.Eof(); linhas.Next()) {
            const QString duplicado = linhas.FieldByName("CODIG").AsString();
            // Tables that hold a product code, with the column it is in. A table missing here
            // would keep pointing at codes this merge deletes.
            static const std::pair<const char *, const char *> kReferencias[] = {
                {"AJUSTE_EST", "COD_PROD"}, {"ARQ_SAI1", "CODIG"},       {"COMPRAS_ITENS", "COD_PROD"},
                {"MOV_AVULSA_PROD", "COD_PROD"}, {"NFCE_ITENS", "COD_PROD"},
            };
            // Table and column names cannot be bound as parameters, so they are put into the text;
            // the codes are bound. Moving the references before the delete means an interrupted
            // run leaves none of them on a deleted product.
            for (const auto &[tabela, coluna] : kReferencias)
                Exec(con, QStringLiteral("update %1 set %2 = :novo where %2 = :velho").arg(tabela, coluna),
                     {{"novo", sobrevivente}, {"velho", duplicado}});
            const QVariant dele = linhas.FieldByName("FORNECEDOR").Value();
            // The supplier of the last differing row wins. With A on 5, B on 9 and A on 12, code 5
            // goes to B and then back to A; fornecedor tracks what the survivor holds now.
            if (dele != fornecedor) {
                Exec(con, "update ITENS set FORNECEDOR = :f where CODIG = :c", {{"f", dele}, {"c", sobrevivente}});
                fornecedor = dele;
            }
            Exec(con, "delete from ITENS where CODIG = :c", {{"c", duplicado}});
        }
    }
    TZQuery maior(&con);
    // The maximum of a text column equals the highest number only because of the padding: without
    // it "9" would sort above "12".
    maior.SQL.Add("select max(CODIG) as MAIOR from ITENS");
    maior.Open();
    return StrToInt(maior.FieldByName("MAIOR").AsString().trimmed());
}

// Going from the highest sale number down, the first item seen of a code creates the product, and
// older items of that code then find it and are skipped.
void pImportaProdutosVendas(TZConnection &con, const std::function<void(const QString &)> &erro)
{
    TZQuery itens(&con);
    itens.SQL.Add("select * from NFCE_ITENS order by COD_CAPA_NF desc");
    itens.Open();
    for (itens.First(); !itens.Eof(); itens.Next()) {
        auto v = [&](const char *c) { return itens.FieldByName(QString::fromLatin1(c)).Value(); };
        // Going through a number drops blanks and leading zeros, so "  15" and "15" give the same
        // product. This stands outside the try below, so a conversion error leaves the function.
        const QString numero = QString::number(StrToInt(itens.FieldByName("COD_PROD").AsString().trimmed()));
        const QString codigo = CodigoProduto(numero);
        TZQuery existe(&con);
        existe.SQL.Add("select CODIG from ITENS where CODIG = :c");
        existe.ParamByName("c").SetAsString(codigo);
        existe.Open();
        if (!existe.IsEmpty())
            continue;
        // Only database errors are caught. The code is then still absent from ITENS, so an older
        // item of the same product gets another attempt.
        try {
            Exec(con,
                 "insert into ITENS (CODIG, BARRAC, DESCR, UNITA, VENDA, COEFI, CLFISCAL, CFOP, CEST, CST, "
                 "CSTPIS, CSTCOFINS, CSTS, ICMG) values (:CODIG, :BARRAC, :DESCR, :UNITA, :VENDA, 1, :CLFISCAL, "
                 ":CFOP, :CEST, :CST, :CSTPIS, :CSTCOFINS, :CSTS, :ICMG)",
                 {{"CODIG", codigo}, {"BARRAC", v("COD_BARRA")}, {"DESCR", v("NOME_PROD")}, {"UNITA", v("UN_PROD")},
                  {"VENDA", v("PR_VENDA")}, {"CLFISCAL", v("NCM")}, {"CFOP", v("CFOP")}, {"CEST", v("CEST")},
                  {"CST", v("CST")}, {"CSTPIS", v("CSTPIS")}, {"CSTCOFINS", v("CSTCOFINS")},
                  {"CSTS", QStringLiteral("")}, {"ICMG", v("AliqIcms")}});
        } catch (const EZSQLException &e) {
            erro(QStringLiteral("ERRO AO GRAVAR\r") + e.Message());
        }
    }
}

void pRemoveAcentosProdutos(TZConnection &con, const std::function<void(int, const QString &)> &progresso)
{
    TZQuery itens(&con);
    itens.SQL.Add("select CODIG, DESCR from ITENS order by DESCR");
    itens.Open();
    // The first call carries the total, the later ones a step of 1, so the receiver must tell them
    // apart by order or by the empty text.
    progresso(itens.RecordCount(), QString());
    for (itens.First(); !itens.Eof(); itens.Next()) {
        const QString codigo = itens.FieldByName("CODIG").AsString();
        const QString descr = itens.FieldByName("DESCR").AsString();
        Exec(con, "update ITENS set DESCR = :d where CODIG = :c", {{"d", FisUtil::fRemoveAcento(descr).toUpper()}, {"c", codigo}});
        progresso(1, codigo + " - " + descr);
    }
}
