/*
 * Loads an NF-e file into the engine and turns its first note into one header record and one row
 * per item, while drawing a tree for each note. pLeituraXML empties the header table, opens a new
 * record and loads the file; TArvoreNFe then walks the note and calls TPreenchimento at each
 * stage. The stages share that open header record, which AposTransporte posts, so header fields
 * must be set before it. On the way the issuer is looked up in ARQFOR and registered when absent,
 * with its number kept in the settings file. Item rows are added to whatever the items table
 * already holds.
 */
#include "app/imports/nfe_file_reader.h"

#include "app/imports/code_counter.h"
#include "app/imports/import_text.h"
#include "app/imports/import_ui.h"
#include "app/imports/nfe_import_tables.h"
#include "issuing/reading/nfe_file_load.h"
#include "issuing/reading/nfe_tree.h"
#include "fiscal/codes/codes_tax_situation.h"
#include "fiscal/xml/xml_writer.h"
#include "nfe/engine/fis_nfe.h"
#include "nfe/engine/nota_fiscal.h"
#include "nfe/engine/notas_fiscais.h"
#include "nfe/model/nfe.h"
#include "platform/dataset/client_data_set.h"
#include "platform/db/z_query.h"
#include "platform/ui/error_report.h"
#include "fiscal/util/fis_util_encoding.h"

#include <QTreeWidget>

using namespace pcnConversao;
using Importacao::NumeroTexto;

// This engine only reads files, so the crypto, HTTP and XML signature libraries are switched off.
// The UF set here belongs to the configuration; a supplier's UF comes from the address in its
// file.
void ConfiguraFisImpXML(TFisNFe &Fis_ImpXML)
{
    TConfiguracoesNFe &conf = Fis_ImpXML.Configuracoes();
    conf.Geral().SetSSLCryptLib(cryNone);
    conf.Geral().SetSSLHttpLib(httpNone);
    conf.Geral().SetSSLXmlSignLib(xsNone);
    conf.Geral().SetFormatoAlerta(QString::fromUtf16(pcnGerador::kFormatoAlertaPadrao));
    conf.WebServices().SetUF(QStringLiteral("SP"));
}

namespace {

// The columns of a new supplier, each cut to its column's size.
struct ColunaFornecedor {
    // Serves as both the column name and the parameter name in the insert.
    const char *coluna;
    // Counted in characters; longer text is cut from the right.
    int tamanho;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    QString (*valor)(const TEmit &);
};

// Drives both the text of the insert and the binding of its values, so a new column needs only a
// line here. CODIGO is not listed because it comes from the counter, not from the issuer.
const ColunaFornecedor kFornecedor[] = {
    {"COMERC", 80, [](const TEmit &e) { return FisUtil::fRemoveAcento(e.xNome); }},
    {"CGC", 18, [](const TEmit &e) { return e.CNPJCPF; }},
    {"UF", 2, [](const TEmit &e) { return e.EnderEmit.UF; }},
    {"FANTASI", 80, [](const TEmit &e) { return e.xFant; }},
    {"ENDERECO", 50, [](const TEmit &e) { return e.EnderEmit.xLgr; }},
    {"NUMERO", 6, [](const TEmit &e) { return e.EnderEmit.nro; }},
    {"COMPL", 20, [](const TEmit &e) { return e.EnderEmit.xCpl; }},
    {"BAIRRO", 45, [](const TEmit &e) { return e.EnderEmit.xBairro; }},
    {"MUN", 45, [](const TEmit &e) { return e.EnderEmit.xMun; }},
    {"CEP", 10, [](const TEmit &e) { return QString::number(e.EnderEmit.CEP); }},
    {"FONE", 15, [](const TEmit &e) { return e.EnderEmit.fone; }},
    {"IMUNI", 14, [](const TEmit &e) { return e.IM; }},
    {"IESTA", 15, [](const TEmit &e) { return e.IE; }},
};

// Gives "insert into ARQFOR (CODIGO, COMERC, CGC, ...) values (:CODIGO, :COMERC, :CGC, ...)", one
// parameter for each column.
QString InsertFornecedor()
{
    QString colunas = QStringLiteral("CODIGO");
    QString valores = QStringLiteral(":CODIGO");
    for (const ColunaFornecedor &c : kFornecedor) {
        colunas += QStringLiteral(", ") + QLatin1String(c.coluna);
        valores += QStringLiteral(", :") + QLatin1String(c.coluna);
    }
    return QStringLiteral("insert into ARQFOR (%1) values (%2)").arg(colunas, valores);
}

// Fills the tables as the tree reaches each stage.
class TPreenchimento : public TArvoreNFeEtapas {
public:
    TPreenchimento(TClientDataSet &cab, TClientDataSet &itens, TZConnection &con, const QString &ini)
        : fCab(cab), fItens(itens), fConexao(con), fArquivoIni(ini)
    {
    }

    void AposProtocolo(const TNFe &nfe) override
    {
        // Taken from the protocol and not from the note's ID, which has the prefix "NFe" before
        // the key.
        fCab.FieldByName(QStringLiteral("CHAVE_NF")).SetAsString(nfe.procNFe.chNFe);
    }

    void AposIdentificacao(const TNFe &nfe) override
    {
        fCab.FieldByName(QStringLiteral("NF_ENTRADA")).SetAsString(QString::number(nfe.Ide.nNF));
        fCab.FieldByName(QStringLiteral("DATA_EMISSAO")).SetAsDateTime(nfe.Ide.dEmi);
    }

    // Looks the issuer up by its tax number, compared as the file writes it. A supplier already
    // registered keeps its data, and the header takes the code and name from the register, not
    // from the file. Otherwise a new supplier is inserted and its code goes to the header.
    void AposEnderecoEmitente(const TNFe &nfe) override
    {
        TZQuery q(&fConexao);
        q.SQL.Add(QStringLiteral("select CODIGO, COMERC from ARQFOR where CGC = :CGC"));
        q.ParamByName(QStringLiteral("CGC")).SetAsString(nfe.Emit.CNPJCPF);
        q.Open();
        if (!q.IsEmpty()) {
            q.First();
            fCab.FieldByName(QStringLiteral("FORNEC")).SetAsString(q.FieldByName(QStringLiteral("CODIGO")).AsString());
            fCab.FieldByName(QStringLiteral("XFORNEC")).SetAsString(q.FieldByName(QStringLiteral("COMERC")).AsString());
            return;
        }
        const TContadorCodigo seqFor(fArquivoIni, QStringLiteral("SEQ_FOR"));
        const qint64 numero = ProximoCodigoLivre(fConexao, CodigoLivre::Fornecedor, seqFor.Ler());
        const QString codigo = Importacao::CodigoFornecedor(numero);
        TZQuery ins(&fConexao);
        ins.SQL.Add(InsertFornecedor());
        ins.ParamByName(QStringLiteral("CODIGO")).SetAsString(codigo);
        for (const ColunaFornecedor &c : kFornecedor)
            ins.ParamByName(QLatin1String(c.coluna)).SetAsString(c.valor(nfe.Emit).left(c.tamanho));
        ins.ExecSQL();
        // Stored only after the insert: if ExecSQL throws, the counter keeps its old value.
        seqFor.Gravar(numero);
        fCab.FieldByName(QStringLiteral("FORNEC")).SetAsString(codigo);
        fCab.FieldByName(QStringLiteral("XFORNEC")).SetAsString(FisUtil::fRemoveAcento(nfe.Emit.xNome));
    }

    // Adds one row, from Append to Post. Column groups that do not apply to the item are left
    // unset rather than written as zero.
    void AposItem(const TDetCollectionItem &det) override
    {
        const TProd &p = det.Prod;
        const TImposto &t = det.Imposto;
        fItens.Append();
        Texto("SEQ", QString::number(p.nItem));
        Texto("CODPROD", p.cProd);
        Texto("CEAN", p.cEAN);
        Texto("XPROD", FisUtil::fRemoveAcento(p.xProd));
        Texto("NCM", p.NCM);
        Texto("CEST", p.CEST);
        Texto("CFOP", p.CFOP);
        Texto("UNCOM", p.uCom);
        Texto("QCOM", NumeroTexto(p.qCom));
        Texto("VUNCOM", NumeroTexto(p.vUnCom));
        Texto("VPROD", NumeroTexto(p.vProd));
        Texto("vDesc", NumeroTexto(p.vDesc));
        Valor("FRETE", p.vFrete);
        Valor("SEGURO", p.vSeg);
        Valor("OUTROS", p.vOutro);
        // An item taxed by ISSQN, the service tax, has no ICMS, so its ICMS columns stay unset.
        if (t.ISSQN.cSitTrib == ISSQNcSitTribVazio) {
            const TICMS &c = t.ICMS;
            Texto("CST", CSTICMSToStr(c.CST));
            Texto("CSOSN", CSOSNIcmsToStr(c.CSOSN));
            Texto("ORIG", OrigToStr(c.orig));
            Texto("VBC", NumeroTexto(c.vBC));
            Texto("pICMS", NumeroTexto(c.pICMS));
            Texto("vICMS", NumeroTexto(c.vICMS));
            Valor("REDBC", c.pRedBC);
            Valor("MVAST", c.pMVAST);
            Valor("REDBC_ST", c.pRedBCST);
            Valor("BICMS_ST", c.vBCST);
            Valor("ALIQST", c.pICMSST);
            Valor("VLRICMS_ST", c.vICMSST);
        }
        // The base decides, not the CST: with a base of 0 even CST_IPI stays unset.
        if (t.IPI.vBC > Currency(0)) {
            Texto("CST_IPI", CSTIPIToStr(t.IPI.CST));
            Valor("BIPI", t.IPI.vBC);
            Valor("ALIQ_IPI", t.IPI.pIPI);
            Valor("VLR_IPI", t.IPI.vIPI);
        }
        // Passes both ways of charging, by percentage and by quantity; Contribuicao picks one by
        // the CST.
        Contribuicao("PIS_CST", "PIS_BC", "PIS_ALIQ", "PIS_VALOR", CSTPISToStr(t.PIS.CST), t.PIS.vBC, t.PIS.pPIS,
                     t.PIS.qBCProd, t.PIS.vAliqProd, t.PIS.vPIS);
        Contribuicao("COF_CST", "COF_BC", "COF_AKIQ", "COF_VALOR", CSTCOFINSToStr(t.COFINS.CST), t.COFINS.vBC,
                     t.COFINS.pCOFINS, t.COFINS.qBCProd, t.COFINS.vAliqProd, t.COFINS.vCOFINS);
        // The group is optional in a note; without it none of the IBS and CBS columns is set.
        if (t.IBSCBS)
            IBSCBS(*t.IBSCBS);
        fItens.Post();
    }

    void AposTotais(const TNFe &nfe) override
    {
        const TICMSTot &t = nfe.Total.ICMSTot;
        const std::pair<const char *, Currency> totais[] = {
            {"BICMS", t.vBC},     {"VLRICMS", t.vICMS}, {"BCICMS_ST", t.vBCST}, {"VICMS_ST", t.vST},
            {"TOTAL_PROD", t.vProd}, {"FRETE", t.vFrete}, {"SEGURO", t.vSeg},   {"DESCONTO", t.vDesc},
            {"VIPI", t.vIPI},     {"VPIS", t.vPIS},     {"VCOFINS", t.vCOFINS}, {"OUTROS", t.vOutro},
            {"TOTAL_NF", t.vNF},
        };
        for (const auto &[campo, valor] : totais)
            fCab.FieldByName(QLatin1String(campo)).SetAsCurrency(valor);
    }

    // The last stage that touches the header: posting closes the record opened in pLeituraXML, so
    // later code must not set header fields without a new edit.
    void AposTransporte(const TNFe &) override { fCab.Post(); }

private:
    void Texto(const char *campo, const QString &valor) { fItens.FieldByName(QLatin1String(campo)).SetAsString(valor); }
    void Valor(const char *campo, Currency valor) { fItens.FieldByName(QLatin1String(campo)).SetAsCurrency(valor); }

    // PIS and COFINS by CST: "01", "02" and "99" the base and rate, "03"
    // the quantity base and the rate per unit, any other the CST alone.
    void Contribuicao(const char *campoCST, const char *campoBC, const char *campoAliq, const char *campoValor,
                      const QString &cst, Currency vBC, Currency aliq, Currency qBCProd, Currency vAliqProd,
                      Currency valor)
    {
        Texto(campoCST, cst);
        // With "01", base 100, rate 1.65 and value 1.65 are stored as they are. With "03", 10
        // units at 0.50 give base 10, rate 0.50 and value 5. With "07" only the CST is stored.
        const bool porValor = cst == u"01" || cst == u"02" || cst == u"99";
        if (!porValor && cst != u"03")
            return;
        Texto(campoBC, NumeroTexto(porValor ? vBC : qBCProd));
        Texto(campoAliq, NumeroTexto(porValor ? aliq : vAliqProd));
        Texto(campoValor, NumeroTexto(valor));
    }

    // The CST, cClassTrib and, with gIBSCBS, its base, rates and values.
    void IBSCBS(const TIBSCBS &t)
    {
        Texto("CST_IBSCBS", t.CST);
        Texto("CCLASSTRIB", t.cClassTrib);
        if (!t.gIBSCBS)
            return;
        const TCIBS &g = *t.gIBSCBS;
        const std::pair<const char *, Currency> valores[] = {
            {"BC_IBSCBS", g.vBC},   {"P_IBSUF", g.gIBSUF.pIBSUF},    {"V_IBSUF", g.gIBSUF.vIBSUF},
            {"P_IBSMUN", g.gIBSMun.pIBSMun}, {"V_IBSMUN", g.gIBSMun.vIBSMun}, {"P_CBS", g.gCBS.pCBS},
            {"V_CBS", g.gCBS.vCBS},
        };
        for (const auto &[campo, valor] : valores)
            Valor(campo, valor);
    }

    TClientDataSet &fCab;
    TClientDataSet &fItens;
    TZConnection &fConexao;
    // A reference to the reader's own string, so this object must not outlive the TLeituraXML that
    // makes it.
    const QString &fArquivoIni;
};

} // namespace

TLeituraXML::TLeituraXML(TFisNFe &Fis_ImpXML, TClientDataSet &cdsNF_Imp, TClientDataSet &cdsItensImpXML,
                         TZConnection &conexao, QString arquivoIni, TImportacaoUI &ui)
    : fFisNFe(Fis_ImpXML), fNF_Imp(cdsNF_Imp), fItens(cdsItensImpXML), fConexao(conexao),
      fArquivoIni(std::move(arquivoIni)), fUi(ui)
{
    // The table outlives the reader, and the main window makes a new reader for each import;
    // without this test the second one would define the fields again.
    if (fNF_Imp.FieldDefs().Count() == 0)
        DefineCamposNF_Imp(fNF_Imp.FieldDefs());
}

// The result is the failure: nullopt means the file was loaded, a text says why not. A load that
// returns false and one that throws both end here as a message, so std exceptions do not reach the
// caller.
std::optional<QString> TLeituraXML::Carrega(const QString &Arquivo)
{
    const QString invalido = QStringLiteral("Arquivo NFe Inválido");
    try {
        if (fCarregaNotas(*fFisNFe.NotasFiscais(), Arquivo))
            return std::nullopt;
        return invalido;
    } catch (const std::exception &e) {
        return FailureText(invalido, e);
    }
}

// False means nothing was read: an empty name returns before any table is touched, and a failed
// load reports its message through fUi and draws no tree.
bool TLeituraXML::pLeituraXML(const QString &Arquivo, QTreeWidget &mostraXML)
{
    if (Arquivo.isEmpty())
        return false;
    // Closing and creating again drops the record of the file before. The Append has to come
    // before the trees, because the stages write straight into the open record.
    fNF_Imp.Close();
    fNF_Imp.CreateDataSet();
    fNF_Imp.Append();

    if (const std::optional<QString> falha = Carrega(Arquivo)) {
        fUi.Mensagem(*falha);
        return false;
    }

    TNotasFiscais &notas = *fFisNFe.NotasFiscais();
    TPreenchimento preenche(fNF_Imp, fItens, fConexao, fArquivoIni);
    for (int i = 0; i < notas.Count(); ++i) {
        TArvoreNFe arvore;
        // Only the first note fills the tables. A file with three notes shows three trees but
        // gives one header; a second note would find the header already posted and mix its items
        // with those of the first.
        arvore.Etapas = i == 0 ? &preenche : nullptr;
        arvore.Monta(notas.Items(i).NFe(), mostraXML);
    }
    return true;
}
