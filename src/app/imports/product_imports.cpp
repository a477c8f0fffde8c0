/*
 * Turns spreadsheet lines and the rows of a foreign produto.dbf into rows of ITENS. Both imports
 * run inside ComErroEmCaixa, which blocks input for the duration and shows an error afterwards. A
 * spreadsheet line draws its code from the counter SEQ_PROD and also writes a stock adjustment; a
 * foreign row keeps the code of its own table and leaves counter and stock alone. Rows are written
 * one at a time, so an error ends the run at the row it occurs in.
 */
#include "app/imports/product_imports.h"

#include "app/imports/code_counter.h"
#include "app/imports/import_text.h"
#include "app/imports/import_ui.h"
#include "app/imports/spreadsheet/sheet_reader.h"
#include "platform/db/z_query.h"
#include "platform/dbf/dbf.h"
#include "platform/ui/error_report.h"
#include "platform/ui/message_boxes.h"
#include "fiscal/util/fis_util_encoding.h"
#include "fiscal/util/fis_util_text.h"

#include <QDate>

#include <cmath>

using FisUtil::AsciiUpperCase;
using Importacao::TextoNumero;

namespace {

// The error of an operation, shown once its input block is released.
template <class F>
void ComErroEmCaixa(TImportacaoUI &ui, F operacao)
{
    // Declared outside the try so that the text outlives emCurso. That object is destroyed when
    // the try block is left, by an error too, and so the box below opens with input free again.
    QString erro;
    try {
        TOperacaoLonga emCurso(ui);
        operacao();
    } catch (const std::exception &e) {
        erro = QString::fromUtf8(e.what());
    }
    if (!erro.isEmpty())
        MessageDlg(erro, mtError, {mbOK});
}

// Values are bound by name and never pasted into the SQL, so a quote in a description cannot break
// the statement. A null variant is bound as it is.
void Executa(TZConnection &con, const QString &sql, std::initializer_list<std::pair<const char *, QVariant>> params)
{
    TZQuery q(&con);
    q.SQL.Add(sql);
    for (const auto &[nome, valor] : params)
        q.ParamByName(QLatin1String(nome)).SetValue(valor);
    q.ExecSQL();
}

// The text of a foreign field; null reads as empty text.
QString TextoOrva(const dbf::DbfRecord &r, const char *campo)
{
    return r.Value(QLatin1String(campo)).toString();
}

} // namespace

TImportaProdutos::TImportaProdutos(TZConnection &conexao, QString arquivoIni, TImportacaoUI &ui)
    : fConexao(conexao), fArquivoIni(std::move(arquivoIni)), fUi(ui)
{
}

void TImportaProdutos::ImportaPlanilha(const QString &arquivo)
{
    ComErroEmCaixa(fUi, [&] { XlsToStringGrid(arquivo); });
}

void TImportaProdutos::XlsToStringGrid(const QString &arquivo)
{
    const TPlanilha planilha = LerPlanilha(arquivo);
    const int ultima = planilha.UltimaLinha();
    fUi.IniciaProgresso(ultima);
    for (int l = 2; l <= ultima; ++l) {
        const QString a = planilha.Celula(l, 1);
        // A line without a description is skipped and uses up no code, but still moves the
        // progress below.
        if (!a.isEmpty())
            ImportaLinha(a, planilha.Celula(l, 2), planilha.Celula(l, 3), planilha.Celula(l, 4),
                         planilha.Celula(l, 9), planilha.Celula(l, 10));
        fUi.AvancaProgresso(QStringLiteral("PROD.: ") + AsciiUpperCase(a));
    }
}

void TImportaProdutos::ImportaLinha(const QString &a, const QString &b, const QString &c, const QString &d,
                                    const QString &i, const QString &j)
{
    // The numbers first: a cell that is no number stops before this line writes.
    const double estoque = TextoNumero(b);
    const double custo = TextoNumero(d);
    // Column J wins when it holds more than blanks: I = 12 and J = 15 sell at 15, I = 6.9 with J
    // empty at 6.9.
    const double venda = TextoNumero(j.trimmed().isEmpty() ? i : j);

    const TContadorCodigo seqProd(fArquivoIni, QStringLiteral("SEQ_PROD"));
    // The search starts from the counter and passes codes already in ITENS: with the counter at 41
    // and 42 taken, the product gets 43.
    const qint64 numero = ProximoCodigoLivre(fConexao, CodigoLivre::Produto, seqProd.Ler());
    // Stored before the insert, so a line that fails from here on leaves a gap in the numbering.
    seqProd.Gravar(numero);
    const QString codigo = Importacao::CodigoProduto(numero);

    // Accents go first because AsciiUpperCase changes only a to z: "Pão" becomes "Pao" and then
    // "PAO". VENDA receives the cost for now; the last update of this method puts the sale price
    // in its place.
    Executa(fConexao,
            QStringLiteral("insert into ITENS (CODIG, BARRAC, DESCR, UNITA, VENDA, COEFI, CLFISCAL, CFOP, CEST, CST, "
                           "ICMG, CSTS, CSTPIS, CSTCOFINS) values (:CODIG, '', :DESCR, :UNITA, :VENDA, 1, '', '', '', "
                           "'000', 0, '', '', '')"),
            {{"CODIG", codigo},
             {"DESCR", AsciiUpperCase(FisUtil::fRemoveAcento(a))},
             {"UNITA", AsciiUpperCase(c)},
             {"VENDA", custo}});
    // The product just inserted has no stock yet: the adjustment is the whole count.
    Executa(fConexao,
            QStringLiteral("insert into AJUSTE_EST (CODIGO_AJUS, COD_PROD, QUANT, QUANT_AJUST, DATA) "
                           "values (1, :COD_PROD, :QUANT, :QUANT_AJUST, :DATA)"),
            {{"COD_PROD", codigo}, {"QUANT", estoque}, {"QUANT_AJUST", estoque}, {"DATA", QDate::currentDate()}});
    // The row is found by its new code, not by description, so an older product of the same name
    // keeps its stock.
    Executa(fConexao, QStringLiteral("update ITENS set ESTOQUE = :ESTOQUE where CODIG = :CODIG"),
            {{"ESTOQUE", estoque}, {"CODIG", codigo}});
    Executa(fConexao, QStringLiteral("update ITENS set VENDA = :VENDA, CUSTO = :CUSTO where CODIG = :CODIG"),
            {{"VENDA", venda}, {"CUSTO", custo}, {"CODIG", codigo}});
}

void TImportaProdutos::ImportaOrva(const QString &pasta)
{
    ComErroEmCaixa(fUi, [&] {
        // Filled in a try of its own, so that only a failure to read the table gets the "Erro ao
        // Conectar" message. An error while inserting goes on to ComErroEmCaixa.
        QList<dbf::DbfRecord> linhas;
        try {
            linhas = dbf::DbfFolder(pasta).Table(QStringLiteral("produto.dbf")).Select();
        } catch (const std::exception &e) {
            fUi.Mensagem(FailureText(QStringLiteral("Erro ao Conectar ao Produtos"), e));
            // Leaves just the lambda; ComErroEmCaixa then ends normally and shows no second box.
            return;
        }
        fUi.IniciaProgresso(int(linhas.size()));
        for (const dbf::DbfRecord &r : linhas) {
            QString cest = TextoOrva(r, "cest");
            // The CEST loses its dots, 17.043.00 becoming 1704300, while the NCM below is stored
            // with its own.
            cest.remove(u'.');
            // Goes through a double so that a code written with decimals still yields a whole
            // number; text that is no number gives 0.
            const qint64 codigo = std::llround(r.Value(QStringLiteral("cproduto")).toString().trimmed().toDouble());
            // Descriptions keep their accents here: "feijão" is stored as "FEIJãO". Price and rate
            // are passed as raw values, so a null is not turned into 0 or empty text. The CST is
            // 060 only for a trimmed cicms of exactly FF, and 000 for other contents, blank
            // included.
            Executa(fConexao,
                    QStringLiteral("insert into ITENS (CODIG, BARRAC, DESCR, UNITA, VENDA, COEFI, CLFISCAL, CFOP, CEST, "
                                   "CST, ICMG, CSTS, CSTPIS, CSTCOFINS) values (:CODIG, :BARRAC, :DESCR, :UNITA, "
                                   ":VENDA, 1, :CLFISCAL, :CFOP, :CEST, :CST, :ICMG, :CSTS, '', '')"),
                    {{"CODIG", Importacao::CodigoProduto(codigo)},
                     {"BARRAC", AsciiUpperCase(TextoOrva(r, "codbarra"))},
                     {"DESCR", AsciiUpperCase(TextoOrva(r, "produto"))},
                     {"UNITA", AsciiUpperCase(TextoOrva(r, "unidade"))},
                     {"VENDA", r.Value(QStringLiteral("venda"))},
                     {"CLFISCAL", AsciiUpperCase(TextoOrva(r, "cod_ncm"))},
                     {"CFOP", AsciiUpperCase(TextoOrva(r, "cfop"))},
                     {"CEST", AsciiUpperCase(cest)},
                     {"CST", TextoOrva(r, "cicms").trimmed() == u"FF" ? QStringLiteral("060") : QStringLiteral("000")},
                     {"ICMG", r.Value(QStringLiteral("aliquota"))},
                     {"CSTS", AsciiUpperCase(TextoOrva(r, "cst"))}});
            fUi.AvancaProgresso();
        }
    });
}
