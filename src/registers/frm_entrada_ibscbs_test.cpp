// The goods receipt keeps a supplier's IBS and CBS: an authorised NF-e of a
// regular supplier with the groups (valid against the tax reform's schema)
// imported in the window by its button, saved, read back by isql-fb, loaded
// and saved again: the same rows.
#include "registers/frm_entrada.h"
#include "registers/goods_receipt_rules.h"
#include "registers/goods_receipt_test_support.h"

#include "nfe/model/nfe_fixtures_test_support.h"
#include "nfe/model/nfe_ibscbs_fixtures_test_support.h"
#include "nfe/model/nfe_writer.h"
#include "platform/db/db_test_support.h"

#include <QFile>

#include <deque>


namespace {

class EntradaIBSCBS : public EntradaTest {
protected:
    // The supplier's authorised note, written to a file; its IBSCBS groups as the fixture has them.
    QString NotaDoFornecedor()
    {
        TNFe nfe;
        NFeFixtures::NFeIBSCBS2026(nfe);
        TNFeW w(nfe);
        w.GerarXml();
        EXPECT_EQ(Q(NFeFixtures::ValidateWithXsd(w.Gerador.ArquivoFormatoXML, "PL_010e_v1.01")), Q(QString()));
        TProcNFe &p = nfe.procNFe;
        p.tpAmb = pcnConversao::taHomologacao;
        p.verAplic = "SP_NFE_PL_010e";
        p.chNFe = w.ChaveNFe();
        p.dhRecbto = EncodeDateTime(2026, 3, 16, 10, 31, 2, 0);
        p.nProt = "135260000000001";
        p.digVal = nfe.signature.DigestValue;
        p.cStat = 100;
        p.xMotivo = "Autorizado o uso da NF-e";
        TNFeW autorizada(nfe);
        autorizada.GerarXml();
        const QString arquivo = vnftest::TestTmp() + "/fornecedor_ibscbs.xml";
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(autorizada.Gerador.ArquivoFormatoXML.toUtf8());
        return arquivo;
    }

    // The stored IBS/CBS of the lines, as isql-fb reads them.
    QStringList LinhasIBSCBS()
    {
        Con().Disconnect();
        const QString out = RunIsql(
            RegistersTestSupport::Banco().path,
            "set list off; set heading off;\n"
            "select 'L=' || CST_IBSCBS || '|' || CCLASSTRIB || '|' || BC_IBSCBS || '|' || ALIQ_IBSUF || '|' || "
            "VLR_IBSUF || '|' || ALIQ_IBSMUN || '|' || VLR_IBSMUN || '|' || ALIQ_CBS || '|' || VLR_CBS "
            "from COMPRAS_ITENS order by COD_PROD;\n");
        QStringList linhas;
        for (const QString &l : out.split('\n'))
            if (l.trimmed().startsWith("L="))
                linhas << l.trimmed().mid(2);
        return linhas;
    }
};

} // namespace

TEST_F(EntradaIBSCBS, TheSuppliersIbsCbsIsStoredAndKeptWhenSavedAgain)
{
    const QString xml = NotaDoFornecedor();
    TfrmEntrada frm(PrincipalEntrada());
    Mostrar(frm);
    Clica(frm.btNovo);
    {
        ScriptedBoxes boxes;
        boxes.ExpectOpenFile("Importar XML", xml);
        Clica(frm.btImpXML);
    }
    ASSERT_EQ(frm.cdsItens.RecordCount(), 4);
    Clica(frm.btFecharNFeImp);
    const QByteArray numero = frm.edNumDoc->text().toUtf8(), fornecedor = frm.edCodFor->text().toUtf8();
    const auto gravar = [&] {
        // The note's totals hold freight, IPI and a discount that the lines leave out: each
        // "DIFRENÇA ... DESEJA CONTINUAR?" answered No saves the receipt as it is.
        ScriptedBoxes boxes(TBoxScript::OthersAnswered);
        boxes.AnswerOthers(std::deque<TBoxAnswer>(kQtdConferencias, TBoxAnswer{mrNo, {}}));
        Clica(frm.btGravar);
        EXPECT_TRUE(boxes.Texts().contains("DIFRENÇA NO TOTAL DA NOTA!\rDESEJA CONTINUAR?")) << Q(boxes.Texts().join(" / "));
    };
    gravar();
    // The note's figures: base by the items, 0.10 / 0.00 / 0.90 %, item 3 reduced by 60 %.
    const QStringList esperadas = {
        "000|000001|14.16|0.1000|0.01|0.0000|0.00|0.9000|0.13",
        "000|000001|0.46|0.1000|0.00|0.0000|0.00|0.9000|0.00",
        "200|200034|10.91|0.1000|0.00|0.0000|0.00|0.9000|0.04",
        "000|000001|4.54|0.1000|0.00|0.0000|0.00|0.9000|0.04",
    };
    EXPECT_EQ(Conta("COMPRAS_ITENS"), 4);
    const QStringList gravadas = LinhasIBSCBS();
    EXPECT_EQ(Q(gravadas), Q(esperadas));

    Clica(frm.btConsultar);
    Digita(frm.edNumDoc, numero.constData(), false);
    Digita(frm.edCodFor, fornecedor.constData());
    ASSERT_EQ(frm.cdsItens.RecordCount(), 4);
    gravar();
    EXPECT_EQ(Q(LinhasIBSCBS()), Q(gravadas));
}
