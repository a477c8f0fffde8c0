// The local authority's rules on ICMS totals and the destination: a note as
// the program wrote it before (a Simples Nacional issuer whose CSOSN 102
// items carry no base under totals with one; an internal idDest to a
// recipient of another state), signed and sent, is refused with the
// authorities' code; the same note mended is authorised.
#include "nfe/engine/web_services_test_support.h"

#include "nfe/model/nfe.h"

using namespace EngineTest;
using namespace Qt::Literals::StringLiterals;

namespace {

class RegrasIcmsTest : public WebServicesTest {
protected:
    RegrasIcmsTest() { fis.Configuracoes().Geral().SetModeloDF(pcnConversao::moNFCe); }
};

// The recipient of another state, with the address the layout asks for.
void DestinatarioDeMinas(TNFe &nfe)
{
    TDest &d = nfe.Dest;
    d.CNPJCPF = u"52998224725"_s;
    d.xNome = u"NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL"_s;
    d.indIEDest = pcnConversao::inNaoContribuinte;
    d.EnderDest.xLgr = u"RUA DA BAHIA"_s;
    d.EnderDest.nro = u"100"_s;
    d.EnderDest.xBairro = u"CENTRO"_s;
    d.EnderDest.cMun = 3106200;
    d.EnderDest.xMun = u"BELO HORIZONTE"_s;
    d.EnderDest.UF = u"MG"_s;
}

} // namespace

// Rules 531 and 532 (ICMSTot against the items) and 773 (idDest 1 with the
// recipient in another state), each on the note of the fault and on it mended.
TEST_F(RegrasIcmsTest, NotesAsWrittenBeforeAreRefusedAndMendedOnesAuthorised)
{
    const struct {
        const char *nome;
        std::function<void(TNFe &)> altera;
        int cStat;
        QString xMotivo;
    } casos[] = {
        {"CSOSN 102 items under the base and value of 18 %",
         [](TNFe &n) {
             n.Total.ICMSTot.vBC = Currency::FromRaw(297700);   // 29,77
             n.Total.ICMSTot.vICMS = Currency::FromRaw(53600);  // 5,36
         },
         531, u"Rejeição: Total da BC ICMS difere do somatório dos itens"_s},
        {"the value alone", [](TNFe &n) { n.Total.ICMSTot.vICMS = Currency::FromRaw(53600); }, 532,
         u"Rejeição: Total do ICMS difere do somatório dos itens"_s},
        {"an internal operation to a recipient of MG", [](TNFe &n) { DestinatarioDeMinas(n); }, 773,
         u"Rejeição: Operação Interna e UF de destino difere da UF do emitente"_s},
        {"the totals the items' sums", [](TNFe &) {}, 100, u"Autorizado o uso da NF-e"_s},
    };
    int numero = 2000;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        notas().Clear();
        NotaFiscal &nf = NovaNFCe(++numero);
        ASSERT_EQ(nf.NFe().Det[0].Imposto.ICMS.CSOSN, pcnConversao::csosn102);
        ASSERT_EQ(nf.NFe().Total.ICMSTot.vBC, Currency());
        c.altera(nf.NFe());
        const QString erro = ErroDe([&] { fis.Enviar(QString::number(numero), false, true); });
        EXPECT_EQ(nf.cStat(), c.cStat) << erro.toStdString();
        EXPECT_EQ(nf.Msg(), c.xMotivo);
        EXPECT_EQ(nf.Confirmada(), c.cStat == 100);
        EXPECT_TRUE(sefaz.Erros().empty()) << Linhas(sefaz.Erros());   // signed, valid, answered
    }
}
