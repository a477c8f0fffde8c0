/*
 * Turns a folder of NF-e files into product and purchase rows, one transaction per file. Importa
 * empties the registers, reads the product counter and passes each file to ImportaArquivo, which
 * has the reader run first and then takes the header from fNF_Imp and the items from fItens.
 * GravaCabecalho must come before GravaItem, because its REG links the purchase items to their
 * header. Product numbers move in steps: a local copy during the file, fSeqProd after the commit,
 * the ini file when Importa ends. fProdutos spans the files of a run, so a product met in two
 * files is created once.
 */
#include "app/imports/purchase_xml_import.h"

#include "app/imports/code_counter.h"
#include "issuing/reading/file_list.h"
#include "app/imports/import_text.h"
#include "app/imports/import_ui.h"
#include "app/imports/nfe_file_reader.h"
#include "app/imports/nfe_import_tables.h"
#include "fiscal/core/scope_guard.h"
#include "platform/dataset/client_data_set.h"
#include "platform/db/z_connection.h"
#include "platform/db/z_query.h"

#include <QDate>
#include <QTime>
#include <QTreeWidget>

#include <array>

using Importacao::TextoNumero;

namespace {

// Item CFOPs of goods whose ICMS was paid by substitution.
constexpr std::array<const char16_t *, 6> kCfopSubstituicao = {u"5405", u"5403", u"5401",
                                                                 u"6403", u"6404", u"6401"};

// Cuts only U+0020 and only at the end: "Cafe  " gives "Cafe", while a leading blank or a final
// tab stays; a text of blanks gives an empty one.
QString SemBrancosFinais(const QString &texto)
{
    qsizetype n = texto.size();
    while (n > 0 && texto.at(n - 1) == u' ')
        --n;
    return texto.left(n);
}

QString Campo(const TClientDataSet &cds, const char *nome)
{
    return cds.FieldByName(QLatin1String(nome)).AsString();
}

} // namespace

TCodigosEntrada CodigosEntrada(const QString &cfopItem)
{
    // Only a leading 5 selects the 1xxx codes; any other text, an empty one included, takes the
    // 2xxx codes.
    const bool interna = cfopItem.startsWith(u'5');
    // The match is on the whole text: "6404" gives 2403/060/500, but "5405 " with a blank misses
    // the list and falls to 1102/000/102.
    for (const char16_t *c : kCfopSubstituicao)
        if (cfopItem == QStringView(c))
            return {interna ? QStringLiteral("1403") : QStringLiteral("2403"), QStringLiteral("060"),
                    QStringLiteral("500")};
    return {interna ? QStringLiteral("1102") : QStringLiteral("2102"), QStringLiteral("000"), QStringLiteral("102")};
}

TImportaXMLEntrada::TImportaXMLEntrada(TLeituraXML &leitura, TClientDataSet &cdsNF_Imp,
                                       TClientDataSet &cdsItensImpXML, TZConnection &conexao, QString arquivoIni,
                                       TImportacaoUI &ui)
    : fLeitura(leitura), fNF_Imp(cdsNF_Imp), fItens(cdsItensImpXML), fConexao(conexao),
      fArquivoIni(std::move(arquivoIni)), fUi(ui)
{
    // CreateDataSet in ImportaArquivo needs these definitions; a data set that already has some
    // keeps them, so they are not added twice.
    if (fItens.FieldDefs().Count() == 0)
        DefineCamposItensImpXML(fItens.FieldDefs());
}

void TImportaXMLEntrada::Importa(const QString &pasta, QTreeWidget &trvwNFeIni)
{
    // Released first at the end (the operation's guard after it).
    TOperacaoLonga operacao(fUi);
    // ImportaArquivo leaves the items open after each file, so this closes the last set, on the
    // early return and on an exception too.
    TScopeExit fecha([this] { fItens.Close(); });
    trvwNFeIni.clear();

    // Keys left from an earlier call would make GravaItem skip products whose rows are deleted
    // just below.
    fProdutos.clear();
    TZQuery q(&fConexao);
    // The deletes come before the folder is listed, so a folder without files still leaves the
    // four tables empty.
    for (const char *tabela : {"COMPRAS_ITENS", "COMPRAS_CAP", "ARQFOR", "ITENS"}) {
        q.Close();
        q.SQL.Clear();
        q.SQL.Add(QStringLiteral("delete from ") + QLatin1String(tabela));
        q.ExecSQL();
    }

    // The product counter is read once and written back at the end, also
    // after an error, with the numbers of the files stored.
    const TContadorCodigo seqProd(fArquivoIni, QStringLiteral("SEQ_PROD"));
    const qint64 inicial = seqProd.Ler();
    fSeqProd = inicial;
    // Declared after seqProd and inicial, which it holds by reference, so it runs while both still
    // exist. From 41, one stored product writes 42; a run that stores none leaves the ini file
    // alone.
    TScopeExit grava([&] {
        if (fSeqProd != inicial)
            seqProd.Gravar(fSeqProd);
    });

    QStringList arquivos;
    // The flags ask for full paths, no folders and no dot entries. With nothing found the progress
    // is never started.
    if (fListarArquivos(pasta + QStringLiteral("/*.XML"), arquivos, true, false, false) == 0)
        return;
    fUi.IniciaProgresso(int(arquivos.size()));
    for (const QString &arquivo : arquivos) {
        fUi.AvancaProgresso();
        ImportaArquivo(arquivo, trvwNFeIni);
    }
}

// One file is one unit of work: it is written whole or, on an error, not at
// all; its product numbers count once it is stored.
void TImportaXMLEntrada::ImportaArquivo(const QString &arquivo, QTreeWidget &arvore)
{
    // Starts each file with an empty item set; otherwise the previous file's items would be
    // written again under the new REG.
    fItens.Close();
    fItens.CreateDataSet();
    // Opened before the read, so that leaving without Commit, by the early return or an exception,
    // keeps nothing of this file.
    TZTransaction transacao(fConexao);
    if (!fLeitura.pLeituraXML(arquivo, arvore))
        return;
    fNF_Imp.First();
    const int reg = GravaCabecalho();
    // Gives a text such as "00001 - Atacado Irmaos Ltda". The same cut text serves as half of the
    // product key and as ITENS.FORNECEDOR, so both see the same 200 characters.
    const QString fornecedor =
        (Importacao::CodigoFornecedor(Campo(fNF_Imp, "FORNEC").toLongLong()) + QStringLiteral(" - ") +
         Campo(fNF_Imp, "XFORNEC"))
            .left(200);
    // GravaItem advances this copy. If fSeqProd is 1 and the file fails after taking 2, fSeqProd
    // stays 1 and the counter is written as 1.
    qint64 ultimo = fSeqProd;
    for (fItens.First(); !fItens.Eof(); fItens.Next())
        GravaItem(reg, fornecedor, ultimo);
    transacao.Commit();
    fSeqProd = ultimo;
    fNF_Imp.Close();
}

int TImportaXMLEntrada::GravaCabecalho()
{
    TZQuery q(&fConexao);
    q.SQL.Add(QStringLiteral("insert into COMPRAS_CAP (DATA, HORA, DOCUMENTO, FORNEC, TOTAL) "
                             "values (:DATA, :HORA, :DOCUMENTO, :FORNEC, :TOTAL) returning REG"));
    // Date and time are those of the import, not of the document.
    q.ParamByName(QStringLiteral("DATA")).SetAsDate(QDate::currentDate());
    q.ParamByName(QStringLiteral("HORA")).SetAsTime(QTime::currentTime());
    q.ParamByName(QStringLiteral("DOCUMENTO")).SetAsString(Campo(fNF_Imp, "NF_ENTRADA"));
    q.ParamByName(QStringLiteral("FORNEC")).SetAsString(Campo(fNF_Imp, "FORNEC"));
    q.ParamByName(QStringLiteral("TOTAL")).SetAsFloat(fNF_Imp.FieldByName(QStringLiteral("TOTAL_PROD")).AsFloat());
    q.ExecSQL();
    // The insert's RETURNING clause delivers the number the database gave the row, so it is read
    // from the same query straight after ExecSQL.
    return int(q.FieldByName(QStringLiteral("REG")).AsInteger());
}

void TImportaXMLEntrada::GravaItem(int reg, const QString &fornecedor, qint64 &seqProd)
{
    // The registers were emptied at the start: a product matches only when
    // this run created it. Keys compare as the database compares text
    // (trailing blanks ignored).
    const QString descricao = Campo(fItens, "XPROD");
    // The separator keeps the two halves apart: without it "AB" with "C" and "A" with "BC" would
    // be one key. Case still counts.
    const QString chave = SemBrancosFinais(descricao) + u'\x1f' + SemBrancosFinais(fornecedor);
    // A repeated product leaves here before taking a number: it gets no purchase item and adds
    // nothing to the stock.
    if (fProdutos.contains(chave))
        return;

    // Numbers first: a text that does not convert writes nothing of the item.
    const double quant = TextoNumero(Campo(fItens, "QCOM"));
    const double unitario = TextoNumero(Campo(fItens, "VUNCOM"));
    const double total = TextoNumero(Campo(fItens, "VPROD"));
    // Only the rate may be absent, as on an item without ICMS, and then counts as zero; the three
    // numbers above must convert.
    const double aliquota = Importacao::TextoNumeroOuZero(Campo(fItens, "pICMS"));

    const qint64 numero = seqProd + 1;
    seqProd = numero;
    const QString codigo = Importacao::CodigoProduto(numero);
    const TCodigosEntrada codigos = CodigosEntrada(Campo(fItens, "CFOP"));

    TZQuery ins(&fConexao);
    ins.SQL.Add(QStringLiteral(
        "insert into ITENS (CODIG, BARRAC, DESCR, UNITA, VENDA, COEFI, CLFISCAL, CFOP, CST, CSTS, CEST, "
        "CSTPIS, CSTCOFINS, ICMG, FORNECEDOR, ESTOQUE) values (:CODIG, :BARRAC, :DESCR, :UNITA, 0, 1, "
        ":CLFISCAL, :CFOP, :CST, :CSTS, :CEST, '01', '01', :ICMG, :FORNECEDOR, :ESTOQUE)"));
    ins.ParamByName(QStringLiteral("CODIG")).SetAsString(codigo);
    ins.ParamByName(QStringLiteral("BARRAC")).SetAsString(Campo(fItens, "CEAN"));
    ins.ParamByName(QStringLiteral("DESCR")).SetAsString(descricao);
    ins.ParamByName(QStringLiteral("UNITA")).SetAsString(Campo(fItens, "UNCOM"));
    ins.ParamByName(QStringLiteral("CLFISCAL")).SetAsString(Campo(fItens, "NCM"));
    ins.ParamByName(QStringLiteral("CFOP")).SetAsString(codigos.CFOP);
    ins.ParamByName(QStringLiteral("CST")).SetAsString(codigos.CST);
    ins.ParamByName(QStringLiteral("CSTS")).SetAsString(codigos.CSTS);
    ins.ParamByName(QStringLiteral("CEST")).SetAsString(Campo(fItens, "CEST"));
    ins.ParamByName(QStringLiteral("ICMG")).SetAsFloat(aliquota);
    ins.ParamByName(QStringLiteral("FORNECEDOR")).SetAsString(fornecedor);
    ins.ParamByName(QStringLiteral("ESTOQUE")).SetAsFloat(quant);   // the quantity bought is its stock
    ins.ExecSQL();
    // Recorded before the file is committed. This holds because an error leaves Importa altogether
    // and the next run clears the keys.
    fProdutos.insert(chave, codigo);

    TZQuery item(&fConexao);
    item.SQL.Add(QStringLiteral("insert into COMPRAS_ITENS (REG, COD_PROD, DESC_PROD, QUANT, V_UNIT, V_TOTAL) "
                                "values (:REG, :COD_PROD, :DESC_PROD, :QUANT, :V_UNIT, :V_TOTAL)"));
    item.ParamByName(QStringLiteral("REG")).SetAsInteger(reg);
    item.ParamByName(QStringLiteral("COD_PROD")).SetAsString(codigo);
    item.ParamByName(QStringLiteral("DESC_PROD")).SetAsString(descricao);
    item.ParamByName(QStringLiteral("QUANT")).SetAsFloat(quant);
    item.ParamByName(QStringLiteral("V_UNIT")).SetAsFloat(unitario);
    item.ParamByName(QStringLiteral("V_TOTAL")).SetAsFloat(total);
    item.ExecSQL();
}
