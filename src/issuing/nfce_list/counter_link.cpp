/*
 * Loads one stored sale into the counter in a fixed order: reset, then buttons, timer and panels
 * set from the status, then the header, item lines and payments read through three queries. The
 * queries share one helper, and amounts and quantities share one formatter, so the counter
 * receives text ready to show. CodigoNota is written last: if a query raises midway, the counter
 * does not yet carry the new sale's code.
 */
#include "issuing/nfce_list/counter_link.h"

#include "fiscal/core/number_format.h"
#include "issuing/nfce_list/nfce_list_rules.h"
#include "platform/dataset/client_data_set.h"
#include "platform/db/z_query.h"
#include "platform/ui/regional_settings.h"

#include <QLineEdit>
#include <QTimer>
#include <QWidget>

namespace {

// Hands the query back already open. The SQL must name its parameter :CODIGO; for items and
// payments that value is matched against COD_CAPA_NF, the code of the header row, not a code of
// their own.
TZQuery Linhas(TZConnection &con, const QString &sql, int codigo)
{
    TZQuery q(&con);
    q.SQL.Add(sql);
    q.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(codigo);
    q.Open();
    return q;
}

} // namespace

void CarregaVendaNoCaixa(TZConnection &con, int codigo, const QString &status, TCaixaNFCE &caixa)
{
    const TFormatSettings fs = RegionalSettings();
    // The mask sets the decimals and fs the separator: 2.5 becomes "2,500" under "0.000" and
    // "2,50" under "0.00" where the separator is a comma.
    const auto num = [&fs](const TZField &f, const char *mascara) {
        return FormatFloat(QString::fromLatin1(mascara), f.AsFloat(), fs);
    };

    // The reset has to come first: it would wipe the fields filled below, and the two lists are
    // only appended to here, so old rows would stay in front of the new ones.
    caixa.pLimpaCampos();
    caixa.btGerar->setEnabled(false);
    const bool enviavel = PodeEnviarNoCaixa(status);
    if (enviavel) {
        caixa.tVerificaGravar->start();
        caixa.btEnviaBFCE->setEnabled(true);
        caixa.pnlDadosVenda->setEnabled(true);
        caixa.pnlCupomVisual->setEnabled(true);
        caixa.edCodProd->setFocus();
    } else {
        // A timer still running from an earlier sale could enable btGerar again for one that may
        // only be looked at.
        caixa.tVerificaGravar->stop();
        caixa.btEnviaBFCE->setEnabled(false);
    }
    caixa.btLimpaNFCE->setEnabled(true);
    for (QWidget *b : {caixa.btMenu, caixa.btConsultarNFCE, caixa.btClose})
        b->setEnabled(false);

    TZQuery capa = Linhas(con, QStringLiteral("select * from NFCE_CAPA where CODIGO = :CODIGO"), codigo);
    caixa.edCodCliente->setText(QString::number(capa.FieldByName(QStringLiteral("DEST_COD")).AsInteger()));
    caixa.edNomeCliente->setText(capa.FieldByName(QStringLiteral("DEST_NOME")).AsString());
    const std::pair<QLineEdit *, const char *> totais[] = {
        {caixa.edVlrTotalVenda, "SUBTOTAL"}, {caixa.edDesValor, "DESC_VLR"}, {caixa.edDescPerc, "DESC_PERC"},
        {caixa.edTotalRec, "TOTAL"},         {caixa.edVlrRecebido, "VLR_REC"}, {caixa.edTroco, "VLR_TROCO"},
    };
    for (const auto &[campo, coluna] : totais)
        campo->setText(num(capa.FieldByName(QString::fromLatin1(coluna)), "0.00"));

    TClientDataSet &itens = *caixa.cdsItens;
    TZQuery qryItens = Linhas(con, QStringLiteral("select * from NFCE_ITENS where COD_CAPA_NF = :CODIGO order by SEQ"),
                              codigo);
    for (qryItens.First(); !qryItens.Eof(); qryItens.Next()) {
        const auto de = [&qryItens](const char *coluna) { return qryItens.FieldByName(QString::fromLatin1(coluna)); };
        itens.Append();
        itens.FieldByName(QStringLiteral("COD")).SetAsString(de("COD_PROD").AsString());
        itens.FieldByName(QStringLiteral("QUANT")).SetAsString(num(de("QUANT_VEND"), "0.000"));
        itens.FieldByName(QStringLiteral("VALOR")).SetAsString(num(de("PR_VENDA"), "0.00"));
        itens.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(de("NOME_PROD").AsString());
        itens.FieldByName(QStringLiteral("TOTAL")).SetAsString(num(de("VLR_TOTAL"), "0.00"));
        itens.FieldByName(QStringLiteral("CODBARRAS")).SetAsString(de("COD_BARRA").AsString());
        itens.FieldByName(QStringLiteral("UN")).SetAsString(de("UN_PROD").AsString());
        itens.FieldByName(QStringLiteral("ALIQ_ICMS")).SetAsString(num(de("ALIQICMS"), "0.00"));
        itens.Post();
    }

    TClientDataSet &pagamentos = *caixa.cdsFormaPgto;
    TZQuery qryPgto = Linhas(con, QStringLiteral("select * from NFCE_PGTO where COD_CAPA_NF = :CODIGO order by COD_FORMA"),
                             codigo);
    for (qryPgto.First(); !qryPgto.Eof(); qryPgto.Next()) {
        pagamentos.Append();
        pagamentos.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(qryPgto.FieldByName(QStringLiteral("DESC_FORMA")).AsString());
        pagamentos.FieldByName(QStringLiteral("VALOR")).SetAsString(num(qryPgto.FieldByName(QStringLiteral("VLR_FORMA")), "0.00"));
        pagamentos.FieldByName(QStringLiteral("COD")).SetAsString(qryPgto.FieldByName(QStringLiteral("COD_FORMA")).AsString());
        pagamentos.Post();
    }
    *caixa.CodigoNota = codigo;
}
