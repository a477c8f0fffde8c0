// The goods receipt from a supplier's NF-e XML: header, typed totals and one
// line per item, creating the products the register lacks.
#include "registers/frm_entrada.h"

#include "registers/goods_receipt_rules.h"
#include "registers/register_codes.h"

#include "fiscal/core/date_format.h"
#include "fiscal/core/ini_file.h"
#include "fiscal/core/number_format.h"
#include "platform/db/z_query.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/grid/db_grid.h"
#include "platform/ui/input_block.h"
#include "platform/ui/message_boxes.h"

#include <QLineEdit>
#include <QTreeWidget>

#include <memory>

namespace {

// Fills an untouched receipt form from a supplier's invoice XML. The click handler has the main
// module read the file into a header dataset and an item dataset, copies the header to the edits,
// turns away a receipt already entered, and then fills the typed totals and the grid lines. Each
// item is first matched to a product by description and supplier text, so the supplier has to be
// loaded before the items. A missing product is inserted in the register at once, before the
// receipt itself is saved.
QString L(const char *s) { return QLatin1String(s); }

// The imported fields copied as text and as numbers, each into the line's field of the same name.
constexpr const char *kTextos[] = {"vDesc",     "CST",    "VBC",    "pICMS",    "vICMS",     "PIS_CST", "PIS_BC",
                                   "PIS_ALIQ",  "PIS_VALOR", "COF_CST", "COF_BC", "COF_AKIQ", "COF_VALOR", "CST_IPI"};
// Copied as doubles. The same string looks up the source and the target field, so a name added
// here must exist in both datasets.
constexpr const char *kNumeros[] = {"BICMS_ST", "VLRICMS_ST", "ALIQST", "MVAST", "ALIQ_IPI", "BIPI",
                                    "VLR_IPI",  "FRETE",      "SEGURO", "OUTROS", "REDBC",   "REDBC_ST"};
// The supplier's IBS and CBS, texts and exact amounts.
constexpr const char *kTextosIBSCBS[] = {"CST_IBSCBS", "CCLASSTRIB"};
// Kept apart from the doubles above because they are copied as Currency, which holds decimal
// amounts exactly.
constexpr const char *kValoresIBSCBS[] = {"BC_IBSCBS", "P_IBSUF", "V_IBSUF", "P_IBSMUN",
                                          "V_IBSMUN",  "P_CBS",   "V_CBS"};

} // namespace

void TfrmEntrada::btImpXMLClick()
{
    // Tested before the file dialog opens, so imported data never mixes with a receipt already
    // begun. The Active test comes first because the lines' dataset may still be closed.
    if (!edNumDoc->text().isEmpty() || !edCodFor->text().isEmpty() || (cdsItens.Active() && !cdsItens.IsEmpty())) {
        ShowMessage(QStringLiteral("Numero NF e Fonecedor não pode ser informado!"));
        return;
    }
    TOpenDialog dlg;
    dlg.Title = QStringLiteral("Importar XML");
    dlg.Filter = QStringLiteral("Arquivos XML (*.xml)|*.xml|Todos os Arquivos (*.*)|*.*");
    if (!dlg.Execute())
        return;

    // Held by pointer so that it can be released before a message box the user has to answer. On
    // other ways out it ends with the method.
    auto bloqueio = std::make_unique<TInputBlock>();
    TClientDataSet &itens = *principal_.cdsItensImpXML;
    QString erro;
    try {
        const QRect g = dbgItens->geometry();
        pnlImpXML->setGeometry(0, g.top(), g.width(), g.height());
        pnlImpXML->show();
        pnlImpXML->raise();
        trvwNFeEntrada->clear();
        // Starts from no rows, whether the dataset was left open or closed, so items of an earlier
        // import are not taken again.
        if (itens.Active())
            itens.EmptyDataSet();
        else
            itens.CreateDataSet();
        principal_.pLeituraXML(dlg.FileName, trvwNFeEntrada);

        TClientDataSet &cab = *principal_.cdsNF_Imp;
        if (cab.Active() && !cab.IsEmpty()) {
            cab.First();
            edNumDoc->setText(cab.FieldByName(QStringLiteral("NF_ENTRADA")).AsString());
            edCodFor->setText(cab.FieldByName(QStringLiteral("FORNEC")).AsString());
            // Setting the text does not leave the field, so no exit handler runs and the supplier
            // is loaded by hand. The existence check and the item lines below depend on it.
            pCarregaFornec();
            const TField &emissao = cab.FieldByName(QStringLiteral("DATA_EMISSAO"));
            if (!emissao.IsNull())
                SetMaskedText(edDataEmissao, FormatDateTime(QStringLiteral("dd/mm/yyyy"), emissao.AsDateTime()));
            const QString chave = cab.FieldByName(QStringLiteral("CHAVE_NF")).AsString();
            edChaveNFe->setText(chave);
            // The positions count from zero: a key that reads 55001 after its first twenty
            // characters gives model 55 and series 001. With a shorter key, mid returns what there
            // is, down to empty text.
            edSerie->setText(chave.mid(22, 3));
            edMod->setText(chave.mid(20, 2));
        }

        // Needs the number and supplier set above, and comes before ImportaItens so that a receipt
        // entered twice creates no products.
        if (fVerificaExistencia(true)) {
            bloqueio.reset();
            ShowMessage(QStringLiteral("NOTA JA LANÇADA NO SISTEMA"));
            btLimpaCamposClick();
            pnlImpXML->hide();
            itens.Close();
            return;
        }

        if (cab.Active() && !cab.IsEmpty()) {
            // Emptied first so that a single record remains, the one pCarregaTotais reads. Each
            // entry of kTotaisNF pairs the header field with the totals field it fills.
            cdsTotaisNF.EmptyDataSet();
            cdsTotaisNF.Append();
            for (const TTotalNF &t : kTotaisNF)
                cdsTotaisNF.FieldByName(L(t.campo)).SetAsFloat(cab.FieldByName(L(t.xml)).AsFloat());
            cdsTotaisNF.Post();
            pCarregaTotais();
        }
        ImportaItens();
    } catch (const std::exception &e) {
        // Only kept here and shown at the end, so that the closing steps below run after a failure
        // too.
        erro = QString::fromUtf8(e.what());
    }
    itens.Close();
    // Also needed after an error, since the lines posted before it stay in the grid and must be
    // counted.
    if (!edCodFor->text().isEmpty())
        pCalcTotal();
    dbgItens->Refresh();
    bloqueio.reset();
    if (!erro.isEmpty())
        ShowMessage(erro);
}

// Adds one grid line per imported item. If the second of two items has the quantity "abc", the
// exception ends the loop with the first line and its product kept.
void TfrmEntrada::ImportaItens()
{
    TClientDataSet &it = *principal_.cdsItensImpXML;
    const QString fornecedor = TextoFornecedor();
    for (it.First(); !it.Eof(); it.Next()) {
        // Every conversion before the line is begun: an unreadable number leaves no half line.
        const double quant = StrToFloat(it.FieldByName(QStringLiteral("QCOM")).AsString().trimmed());
        const double unitario = StrToFloat(it.FieldByName(QStringLiteral("VUNCOM")).AsString().trimmed());
        const double total = StrToFloat(it.FieldByName(QStringLiteral("VPROD")).AsString().trimmed());
        // Also done before Append: its queries can fail, and the line would then be left open.
        const QString codigo = ProdutoImportado(fornecedor);
        cdsItens.Append();
        cdsItens.FieldByName(QStringLiteral("SEQ")).SetAsString(it.FieldByName(QStringLiteral("SEQ")).AsString());
        cdsItens.FieldByName(QStringLiteral("CODPROD")).SetAsString(codigo);
        cdsItens.FieldByName(QStringLiteral("DESC_PROD"))
            .SetAsString(it.FieldByName(QStringLiteral("XPROD")).AsString());
        // The supplier's code becomes the matching entry code: 5102 gives 1102, 6403 gives 2403
        // and 5405 gives 1403.
        cdsItens.FieldByName(QStringLiteral("CFOP"))
            .SetAsString(CFOPEntrada(it.FieldByName(QStringLiteral("CFOP")).AsString()));
        cdsItens.FieldByName(QStringLiteral("QUANT")).SetAsFloat(quant);
        cdsItens.FieldByName(QStringLiteral("V_UNIT")).SetAsFloat(unitario);
        // The total is the one in the file, not quantity times unit value, so the supplier's own
        // rounding is kept.
        cdsItens.FieldByName(QStringLiteral("V_TOTAL")).SetAsFloat(total);
        for (const char *c : kTextos)
            cdsItens.FieldByName(L(c)).SetAsString(it.FieldByName(L(c)).AsString());
        for (const char *c : kNumeros)
            cdsItens.FieldByName(L(c)).SetAsFloat(it.FieldByName(L(c)).AsFloat());
        for (const char *c : kTextosIBSCBS)
            cdsItens.FieldByName(L(c)).SetAsString(it.FieldByName(L(c)).AsString());
        for (const char *c : kValoresIBSCBS)
            cdsItens.FieldByName(L(c)).SetAsCurrency(it.FieldByName(L(c)).AsCurrency());
        cdsItens.FieldByName(QStringLiteral("FORNECEDOR")).SetAsString(fornecedor);
        cdsItens.Post();
    }
}

// The product of the current imported item: the first of the register with
// its description and supplier text, else a new one under the next free code.
QString TfrmEntrada::ProdutoImportado(const QString &fornecedor)
{
    TClientDataSet &it = *principal_.cdsItensImpXML;
    const QString descricao = it.FieldByName(QStringLiteral("XPROD")).AsString();
    TZQuery q(&Conexao());
    // Both texts must match, so the same description from another supplier gives a separate
    // product. An item repeated in one file finds the product its first occurrence inserted.
    q.SQL.Add(QStringLiteral("select CODIG from ITENS where DESCR = :DESCR and FORNECEDOR = :FORNECEDOR"));
    q.ParamByName(QStringLiteral("DESCR")).SetAsString(descricao);
    q.ParamByName(QStringLiteral("FORNECEDOR")).SetAsString(fornecedor);
    q.Open();
    if (!q.IsEmpty()) {
        q.First();
        return q.FieldByName(QStringLiteral("CODIG")).AsString();
    }

    TMemIniFile ini(principal_.arquivoIni);
    TZQuery existe(&Conexao());
    existe.SQL.Add(QStringLiteral("select CODIG from ITENS where CODIG = :CODIG"));
    // Tries numbers after the stored counter until one is not in use. With the counter at 100 and
    // code 101 taken, the new product gets 102. A missing counter reads as 0, so numbering starts
    // at 1.
    const TCodigoProposto novo = ProximoCodigo(
        ini.ReadInteger(QStringLiteral("SEQ_PROD"), QStringLiteral("SEQ_PROD"), 0),
        [&existe](const QString &codigo) {
            existe.ParamByName(QStringLiteral("CODIG")).SetAsString(codigo);
            existe.Open();
            return !existe.IsEmpty();
        },
        [](qint64 n) { return CodigoProduto(QString::number(n)); });

    const QString cfop = it.FieldByName(QStringLiteral("CFOP")).AsString();
    // These codes are for the register and differ from the line's entry code: an item with 6403
    // enters as 2403, while its product gets CFOP 5405, CST 060 and CSTS 500.
    const TCodigosProduto codigos = CodigosProdutoImportado(cfop);
    TZQuery ins(&Conexao());
    ins.SQL.Add(QStringLiteral(
        "insert into ITENS (CODIG, BARRAC, DESCR, UNITA, VENDA, COEFI, CLFISCAL, CFOP, CEST, CST, CSTS, CSTPIS, "
        "CSTCOFINS, ICMG, FORNECEDOR) values (:CODIG, :BARRAC, :DESCR, :UNITA, 0, 1, :CLFISCAL, :CFOP, :CEST, :CST, "
        ":CSTS, '99', '99', :ICMG, :FORNECEDOR)"));
    const std::pair<const char *, QString> valores[] = {
        {"CODIG", novo.codigo},
        {"BARRAC", it.FieldByName(QStringLiteral("CEAN")).AsString()},
        {"DESCR", descricao},
        {"UNITA", it.FieldByName(QStringLiteral("UNCOM")).AsString()},
        {"CLFISCAL", it.FieldByName(QStringLiteral("NCM")).AsString()},
        {"CFOP", codigos.CFOP},
        {"CEST", it.FieldByName(QStringLiteral("CEST")).AsString()},
        {"CST", codigos.CST},
        {"CSTS", codigos.CSTS},
        {"FORNECEDOR", fornecedor},
    };
    for (const auto &[p, v] : valores)
        ins.ParamByName(L(p)).SetAsString(v);
    const QString aliquota = it.FieldByName(QStringLiteral("pICMS")).AsString();
    // Converted before ExecSQL, so a failure here leaves neither a product nor an advanced
    // counter.
    ins.ParamByName(QStringLiteral("ICMG")).SetAsCurrency(ValorTexto(aliquota, QStringLiteral("pICMS")));
    ins.ExecSQL();
    // Written only after the insert succeeded. UpdateFile is needed because TMemIniFile keeps
    // changes in memory. Should this write fail, the next search still skips the code, as it is in
    // use.
    ini.WriteInteger(QStringLiteral("SEQ_PROD"), QStringLiteral("SEQ_PROD"), novo.numero);
    ini.UpdateFile();
    return novo.codigo;
}

// Hides the tree only; the imported header and lines stay in the form.
void TfrmEntrada::btFecharNFeImpClick() { pnlImpXML->hide(); }
