// A regular issuer's NF-e with the IBS/CBS groups sent to the local
// authority: authorised when its figures keep the rules, refused with the
// rule's code and text when they do not.
#include "nfe/engine/web_services_test_support.h"

#include "nfe/model/nfe_ibscbs_fixtures_test_support.h"
#include "testing/qstring_printer.h"

using namespace EngineTest;
using namespace Qt::Literals::StringLiterals;

namespace {

class IBSCBSRoadTest : public WebServicesTest {
protected:
    NotaFiscal &NovaNFe(int nNF)
    {
        NotaFiscal &nf = notas().Add();
        TNFe &nfe = nf.NFe();
        NFeFixtures::NFeIBSCBS2026(nfe);
        nfe.Ide.nNF = nNF;
        nfe.Ide.tpAmb = pcnConversao::taHomologacao;
        nfe.signature.URI.clear();
        nfe.signature.DigestValue.clear();
        nfe.signature.SignatureValue.clear();
        nfe.signature.X509Certificate.clear();
        return nf;
    }
};

} // namespace

TEST_F(IBSCBSRoadTest, AuthorisedOrRefusedByRule)
{
    NotaFiscal &boa = NovaNFe(7001);
    ASSERT_TRUE(fis.Enviar(u"1"_s, false, true)) << Linhas(sefaz.Erros());
    EXPECT_TRUE(sefaz.Erros().empty()) << Linhas(sefaz.Erros());
    EXPECT_EQ(boa.NFe().procNFe.cStat, 100);

    notas().Clear();
    NotaFiscal &ruim = NovaNFe(7002);
    ruim.NFe().Det[1].Imposto.IBSCBS->gIBSCBS->gIBSUF.pIBSUF = Currency::FromRaw(500);   // 2027's rate in 2026
    const QString erro = ErroDe([&] { fis.Enviar(u"2"_s, false, true); });
    EXPECT_TRUE(sefaz.Erros().empty()) << Linhas(sefaz.Erros());
    EXPECT_EQ(ruim.NFe().procNFe.cStat, 1026) << Q(erro);
    EXPECT_EQ(Q(ruim.NFe().procNFe.xMotivo), "Rejeição: Alíquota do IBS da UF inválida [nItem: 2]") << Q(erro);
}
