// Test support of the goods receipt: the main window's tables of an imported
// NF-e (cdsNF_Imp, cdsItensImpXML) and a stand-in for its pLeituraXML. The
// program's reader lives in the application above this library; here the NF-e
// model reader fills the fields the window reads, registering the issuer as a
// supplier when its CNPJ is new, or a test fills the tables itself.
//
//   TEST_F(EntradaTest, X) {
//       leitura = [this](const QString &f) { LeModelo(f); };   // the default
//       TfrmEntrada frm(PrincipalEntrada());
//   }
#pragma once

#include "registers/registers_test_support.h"

#include "fiscal/codes/codes_tax_situation.h"
#include "fiscal/core/fis_consts.h"
#include "fiscal/core/ini_file.h"
#include "fiscal/core/number_format.h"
#include "nfe/model/nfe.h"
#include "nfe/model/nfe_reader.h"
#include "platform/dataset/client_data_set.h"

#include <functional>
#include <vector>

// The fixture owns both imported tables and the reader that fills them. SetUp defines the columns,
// PrincipalEntrada lends the tables to a window, and the window's call of pLeituraXML reaches
// leitura, which fills them through LeModelo or through a test's own Cabecalho and Itens. The
// window holds plain pointers to the tables, so it must not outlive the fixture.
class EntradaTest : public RegistersTest {
protected:
    // An imported item: the fields a test gives, the rest empty or zero.
    struct TItem {
        // The first two have no default, so a test must give them. The others agree with each
        // other (1 x 10 = 10), but Itens copies them without computing: a test that sets qcom to
        // "3" must also set vprod to "30" if the line is to add up.
        const char *xprod;
        const char *cfop;
        const char *qcom = "1";
        const char *vuncom = "10";
        const char *vprod = "10";
    };

    void SetUp() override
    {
        RegistersTest::SetUp();
        for (const char *c : {"NF_ENTRADA", "FORNEC", "XFORNEC", "CHAVE_NF"})
            cdsNF_Imp.FieldDefs().Add(QLatin1String(c), ftString, 200);
        cdsNF_Imp.FieldDefs().Add(QStringLiteral("DATA_EMISSAO"), ftDateTime);
        for (const char *c : {"BICMS", "VLRICMS", "BCICMS_ST", "VICMS_ST", "TOTAL_PROD", "FRETE", "SEGURO", "DESCONTO",
                              "VIPI", "VPIS", "VCOFINS", "OUTROS", "TOTAL_NF", "BIPI"})
            cdsNF_Imp.FieldDefs().Add(QLatin1String(c), ftFloat);
        // Quantities, prices and tax values of these columns are text, unlike the float and
        // currency columns defined below, so LeModelo and Itens write them with SetAsString.
        for (const char *c : {"SEQ", "CODPROD", "CEAN", "XPROD", "NCM", "CEST", "CFOP", "UNCOM", "QCOM", "VUNCOM",
                              "VPROD", "vDesc", "CST", "CSOSN", "ORIG", "VBC", "pICMS", "vICMS", "PIS_CST", "PIS_BC",
                              "PIS_ALIQ", "PIS_VALOR", "COF_CST", "COF_BC", "COF_AKIQ", "COF_VALOR", "CST_IPI"})
            cdsItensImpXML.FieldDefs().Add(QLatin1String(c), ftString, 120);
        for (const char *c : {"FRETE", "SEGURO", "OUTROS", "REDBC", "MVAST", "REDBC_ST", "BICMS_ST", "ALIQST",
                              "VLRICMS_ST", "BIPI", "ALIQ_IPI", "VLR_IPI"})
            cdsItensImpXML.FieldDefs().Add(QLatin1String(c), ftFloat);
        for (const char *c : {"CST_IBSCBS", "CCLASSTRIB"})
            cdsItensImpXML.FieldDefs().Add(QLatin1String(c), ftString, 6);
        for (const char *c : {"BC_IBSCBS", "P_IBSUF", "V_IBSUF", "P_IBSMUN", "V_IBSMUN", "P_CBS", "V_CBS"})
            cdsItensImpXML.FieldDefs().Add(QLatin1String(c), ftCurrency);
        // The columns must all be defined before this, since the data sets are built from the
        // definitions.
        cdsNF_Imp.CreateDataSet();
        cdsItensImpXML.CreateDataSet();
        // The default reader; a test replaces it by assigning leitura after SetUp.
        leitura = [this](const QString &f) { LeModelo(f); };
    }

    TPrincipalCadastro PrincipalEntrada()
    {
        TPrincipalCadastro p = Principal();
        p.cdsNF_Imp = &cdsNF_Imp;
        p.cdsItensImpXML = &cdsItensImpXML;
        // The lambda looks leitura up at each call, so a reader assigned after the window was
        // created is used too. The tree widget argument is ignored.
        p.pLeituraXML = [this](const QString &arquivo, QTreeWidget *) { leitura(arquivo); };
        return p;
    }

    // The document read by the NF-e model, as pLeituraXML fills the tables.
    void LeModelo(const QString &arquivo)
    {
        QFile f(arquivo);
        // A file that does not open fails the test but returns only from this function: the caller
        // goes on, with the tables as they were.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
        TNFe nfe;
        pcnNFeR::TNFeR r(nfe);
        r.Leitor.Arquivo = QString::fromUtf8(f.readAll());
        r.LerXml();
        const auto texto = [](Currency v) { return FloatToStr(v.ToDouble()); };
        // The supplier is looked up or registered first, because the header row needs its code.
        // Cabecalho posts the row, which is why it is put back into edit mode below for the date
        // and the two totals; the other totals stay unset.
        Cabecalho(QString::number(nfe.Ide.nNF), Fornecedor(nfe.Emit.CNPJCPF, nfe.Emit.xNome), nfe.procNFe.chNFe);
        cdsNF_Imp.Edit();
        cdsNF_Imp.FieldByName("DATA_EMISSAO").SetAsDateTime(nfe.Ide.dEmi);
        cdsNF_Imp.FieldByName("TOTAL_PROD").SetAsCurrency(nfe.Total.ICMSTot.vProd);
        cdsNF_Imp.FieldByName("TOTAL_NF").SetAsCurrency(nfe.Total.ICMSTot.vNF);
        cdsNF_Imp.Post();
        // Items are appended to those the table already holds; only the header table is emptied on
        // a new reading.
        for (int i = 0; i < nfe.Det.Count(); ++i) {
            const TProd &p = nfe.Det[i].Prod;
            cdsItensImpXML.Append();
            const std::pair<const char *, QString> v[] = {
                {"SEQ", QString::number(p.nItem)}, {"CODPROD", p.cProd}, {"CEAN", p.cEAN}, {"XPROD", p.xProd},
                {"NCM", p.NCM}, {"CEST", p.CEST}, {"CFOP", p.CFOP}, {"UNCOM", p.uCom}, {"QCOM", texto(p.qCom)},
                {"VUNCOM", FloatToStr(p.vUnCom)}, {"VPROD", texto(p.vProd)}, {"vDesc", texto(p.vDesc)},
                {"CST", pcnConversao::CSTICMSToStr(nfe.Det[i].Imposto.ICMS.CST)},
            };
            for (const auto &[campo, valor] : v)
                cdsItensImpXML.FieldByName(QLatin1String(campo)).SetAsString(valor);
            // The group is optional in the model. Without it all these columns stay unset, and the
            // inner group is tested separately because a line may carry a CST and class but no
            // amounts.
            if (const auto &t = nfe.Det[i].Imposto.IBSCBS) {
                cdsItensImpXML.FieldByName("CST_IBSCBS").SetAsString(t->CST);
                cdsItensImpXML.FieldByName("CCLASSTRIB").SetAsString(t->cClassTrib);
                if (const auto &g = t->gIBSCBS) {
                    const std::pair<const char *, Currency> valores[] = {
                        {"BC_IBSCBS", g->vBC},          {"P_IBSUF", g->gIBSUF.pIBSUF},   {"V_IBSUF", g->gIBSUF.vIBSUF},
                        {"P_IBSMUN", g->gIBSMun.pIBSMun}, {"V_IBSMUN", g->gIBSMun.vIBSMun}, {"P_CBS", g->gCBS.pCBS},
                        {"V_CBS", g->gCBS.vCBS},
                    };
                    for (const auto &[campo, valor] : valores)
                        cdsItensImpXML.FieldByName(QLatin1String(campo)).SetAsCurrency(valor);
                }
            }
            cdsItensImpXML.Post();
        }
    }

    // The header of a document of this number, supplier code and key.
    void Cabecalho(const QString &numero, const QString &fornec, const QString &chave = QString())
    {
        // Emptying first keeps a single header row, with the columns not given here unset.
        cdsNF_Imp.EmptyDataSet();
        cdsNF_Imp.Append();
        cdsNF_Imp.FieldByName("NF_ENTRADA").SetAsString(numero);
        cdsNF_Imp.FieldByName("FORNEC").SetAsString(fornec);
        cdsNF_Imp.FieldByName("CHAVE_NF").SetAsString(chave);
        cdsNF_Imp.Post();
    }
    void Itens(const std::vector<TItem> &itens)
    {
        // Numbering starts again at 1 on each call, so two items get SEQ "1" and "2", and a second
        // call would repeat them.
        int seq = 0;
        for (const TItem &i : itens) {
            cdsItensImpXML.Append();
            cdsItensImpXML.FieldByName("SEQ").SetAsString(QString::number(++seq));
            cdsItensImpXML.FieldByName("XPROD").SetAsString(i.xprod);
            cdsItensImpXML.FieldByName("CFOP").SetAsString(i.cfop);
            cdsItensImpXML.FieldByName("UNCOM").SetAsString("UN");
            cdsItensImpXML.FieldByName("QCOM").SetAsString(i.qcom);
            cdsItensImpXML.FieldByName("VUNCOM").SetAsString(i.vuncom);
            cdsItensImpXML.FieldByName("VPROD").SetAsString(i.vprod);
            cdsItensImpXML.Post();
        }
    }

    // The supplier of the CNPJ, registered (SEQ_FOR + 1) when new.
    QString Fornecedor(const QString &cnpj, const QString &nome)
    {
        // The CNPJ decides: a supplier already stored keeps its code, the given name is ignored
        // and the counter does not move.
        const QStringList achado = Linhas("select CODIGO from ARQFOR where CGC = '" + cnpj + "'");
        if (!achado.isEmpty())
            return achado.first();
        TMemIniFile ini(Ini());
        // A missing counter reads as 0, so the first supplier gets 1, stored as "00001"; a counter
        // at 7 gives "00008". The padding never shortens, so a number above 99999 keeps its six
        // digits.
        const int n = ini.ReadInteger("SEQ_FOR", "SEQ_FOR", 0) + 1;
        const QString codigo = QString::number(n).rightJustified(5, u'0');
        Exec("insert into ARQFOR (CODIGO, COMERC, CGC) values ('" + codigo + "', '" + nome + "', '" + cnpj + "')");
        // The counter advances only after the insert, and UpdateFile writes it to disk, since
        // TMemIniFile keeps changes in memory until then.
        ini.WriteInteger("SEQ_FOR", "SEQ_FOR", n);
        ini.UpdateFile();
        return codigo;
    }

    // ITENS.ESTOQUE of the product as isql-fb reads it ("" for null).
    QString Estoque(const QString &codigo)
    {
        // The fixture's connection is closed and isql-fb opens its own, so the value returned is
        // the committed one.
        Con().Disconnect();
        const QString out = RunIsql(RegistersTestSupport::Banco().path,
                                    "select 'E=' || coalesce(cast(ESTOQUE as numeric(18,3)), 'null') from ITENS "
                                    "where CODIG = '" + codigo + "';\n");
        // The E= marker finds the value among the other text isql-fb prints. A stock of 5 comes
        // back as "5.000", a null one as the word null, and a product with no row as "?".
        const qsizetype at = out.indexOf(QStringLiteral("E="));
        return at < 0 ? QStringLiteral("?") : out.mid(at + 2).section(u'\n', 0, 0).trimmed();
    }
    // A statement run by isql-fb: another connection.
    void ExecIsql(const QString &sql)
    {
        // The statement comes without its final semicolon, which is added here together with the
        // commit that makes the change visible to other connections.
        Con().Disconnect();
        RunIsql(RegistersTestSupport::Banco().path, sql + ";\ncommit;\n");
    }

    static QString Amostra()
    {
        return vnftest::SharedDir() + "/samples/nfe/sped-nfe__nfe_layout4_com_prot.xml";
    }

    TClientDataSet cdsNF_Imp{QStringLiteral("cdsNF_Imp")};
    TClientDataSet cdsItensImpXML{QStringLiteral("cdsItensImpXML")};
    // Called with the path of the document; it must leave the header and items in the two tables
    // above.
    std::function<void(const QString &arquivo)> leitura;
};
