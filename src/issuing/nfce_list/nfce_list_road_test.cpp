// The NFC-e list's resend walked over the real issuing service against the
// local authority: a receipt printed in contingency, chosen in the list and
// transmitted, goes in one batch of its own with the synchronous answer.
#include "issuing/issuing_test_support.h"

#include "issuing/nfce_list/frm_consulta_nfce.h"
#include "issuing/nfce_list/nfce_list_window.h"
#include "platform/ui/offscreen_app_test_support.h"

#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace IssuingTest;

namespace {

class NFCeListRoadTest : public IssuingFixture {
public:
    NFCeListRoadTest() { OffscreenApp(); }
};

TEST_F(NFCeListRoadTest, AContingencyReceiptTransmittedFromTheListGoesInOneSynchronousCall)
{
    Venda v;
    v.itens = {Produto{u"1"_s, 10}};
    v.pagamentos = {{1, 10}};
    const int codigo = NovaVenda(v);
    dm.FisNFCE.Configuracoes().Geral().SetFormaEmissao(pcnConversao::teOffLine);
    ASSERT_TRUE(conf().fEnviaNFCE(codigo, true, QString(), 0, QString()));
    dm.FisNFCE.Configuracoes().Geral().SetFormaEmissao(pcnConversao::teNormal);
    ASSERT_EQ(Capa(codigo, u"STATUS_NF"_s), u"CONTIGENCIA"_s);
    const QString chave = Capa(codigo, u"CHAVE_NF"_s);

    TfrmConsultaNFCE frm(TConsultaNFCEHost{&dm.conexFDB, &dm.adConexao, &dm.FisNFCE, &conf(), nullptr, nullptr});
    frm.resize(1100, 640);
    frm.show();
    TGradeNFCE *g = frm.dbgListaNFCE;
    int linha = -1;
    for (int i = 0; i < g->rowCount(); ++i)
        if (g->item(i, 0)->text() == QString::number(codigo))
            linha = i;
    ASSERT_GE(linha, 0);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(linha, 2)).center());
    {
        ScriptedBoxes boxes;
        boxes.Expect(u"NOTA TRANSMITIDA COM SUCESSO"_s, ApplicationTitle());
        QTest::mouseClick(frm.btTransContigencia, Qt::LeftButton);
    }
    EXPECT_EQ(Capa(codigo, u"STATUS_NF"_s), u"AUTORIZADA"_s);
    EXPECT_EQ(Capa(codigo, u"CHAVE_NF"_s), chave);
    EXPECT_EQ(Capa(codigo, u"PROT_NF"_s), sefaz.Protocolo(chave));
    EXPECT_EQ(frm.dbgListaNFCE->Atual().status, u"AUTORIZADA"_s);   // the list read again
    EXPECT_EQ(sefaz.EnviosSincronos(0, 1, pasta), QString());   // one batch, one note, GAP03a-3
    EXPECT_EQ(EngineTest::ValidarNotaNosLeiautes(Capa(codigo, u"CAM_XML"_s)), QString());
    EXPECT_TRUE(sefaz.Erros().empty()) << sefaz.Erros().front();
}

} // namespace
