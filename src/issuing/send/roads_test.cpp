// The roads are plain functions: over a context of the test's own (its
// settings read from the file, its issuer, its figures) and no TfrmConfFIS,
// a sale is built, sent, recorded, queried, reprinted and cancelled.
#include "issuing/issuing_test_support.h"

#include "dfe/fis_mail_smtp.h"
#include "issuing/send/cancellation.h"
#include "issuing/send/nfce_road.h"
#include "issuing/send/query.h"
#include "issuing/send/reprint.h"
#include "platform/ui/message_boxes.h"

using namespace Qt::StringLiterals;
using namespace IssuingTest;

namespace {

// Puts together by hand what the roads need: settings, issuer, figures and mail, joined in the
// context r. The tests change these members and read them back to see what a road did.
class RoadsWithoutTheServiceTest : public IssuingFixture {
public:
    RoadsWithoutTheServiceTest()
    {
        // The settings file has to be written before LerArquivo reads it.
        GravarIni();
        controles.PreencherListas();
        controles.LerArquivo(ini, pasta, dm.FisNFCE, recibo);
        sefaz.Configurar(dm.FisNFCE, pasta, QStringLiteral("SP"));
        EmitenteDeTeste(dados);
    }

    // The two items, 6 and 4, add up to the payment of 10, so the sale is settled exactly.
    int Venda10()
    {
        Venda v;
        v.itens = {Produto{u"1"_s, 6}, Produto{u"2"_s, 4}};
        v.pagamentos = {{1, 10}};
        return NovaVenda(v);
    }

    TControlesConfFIS controles;
    TDadosServico dados;
    TFigurasDocumento figuras;
    TFisMailSmtp mail{nullptr};
    // Declared last because members are initialised in declaration order and r is built from the
    // ones above it.
    TContextoEmissao r{dm, recibo, controles, dados, mail, ini, figuras};
};

TEST_F(RoadsWithoutTheServiceTest, ASaleGoesEveryRoadOverTheContextAlone)
{
    const int codigo = Venda10();
    {
        // This box script lives only in the inner block, so it is gone before the ScriptedBoxes
        // further down is created. The empty list of texts shows that a successful send asks and
        // tells nothing.
        TBoxScript caixas(TBoxScript::OthersAnswered);
        ASSERT_TRUE(Emissao::fEnviaNFCE(r, codigo, false, QString(), 0, QString()))
            << Q(caixas.Texts().join(u'\n'));
        EXPECT_EQ(caixas.Texts(), QStringList());
    }
    EXPECT_TRUE(sefaz.Erros().empty());
    // What the road left in the context is what it stored.
    EXPECT_EQ(dados.vChaveEnvidada.size(), 44);
    EXPECT_EQ(Capa(codigo, u"CHAVE_NF"_s), dados.vChaveEnvidada);
    EXPECT_EQ(Capa(codigo, u"STATUS_NF"_s), u"AUTORIZADA"_s);
    // The sequence stands at 41 before a sale takes a number, as the next test shows, so the first
    // document gets 42.
    EXPECT_EQ(figuras.numero, 42u);
    EXPECT_EQ(Capa(codigo, u"NUMERO_NF"_s), u"42"_s);
    EXPECT_EQ(Sequencia(), 42);
    EXPECT_EQ(Lotes(), 1);
    // One print, with the preview off.
    EXPECT_EQ(recibo.impressoes, std::vector<bool>{false});

    // Puts the row back to an unanswered send but keeps its key; the query then has to bring back
    // both the status and the 15-digit protocol.
    ExecSql(dm.conexFDB,
            QStringLiteral("update NFCE_CAPA set PROT_NF = '', STATUS_NF = 'PENDENTE' where CODIGO = %1").arg(codigo));
    EXPECT_TRUE(Emissao::fConsultaNFCE(r, codigo, QString()));
    EXPECT_EQ(Capa(codigo, u"STATUS_NF"_s), u"AUTORIZADA"_s);
    EXPECT_EQ(Capa(codigo, u"PROT_NF"_s).size(), 15);

    EXPECT_TRUE(Emissao::fImprimeDande(r, codigo));
    EXPECT_EQ(recibo.impressoes, (std::vector<bool>{false, true}));   // the reprint previewed

    ScriptedBoxes caixas;
    // The answers are scripted before the call, in the order the boxes appear: first the reason
    // typed in, then the authority's reply.
    caixas.ExpectInput(u"Justificativa"_s, u"JUSTIFICATIVA DO CANCELAMENTO:"_s, u"Venda registrada em duplicidade"_s);
    caixas.Expect(u"135 - Evento registrado e vinculado a NF-e"_s, ApplicationTitle());
    EXPECT_TRUE(Emissao::fCancelaNFCE(r, codigo));
    EXPECT_EQ(Capa(codigo, u"STATUS_NF"_s), u"CANCELADA"_s);
}

TEST_F(RoadsWithoutTheServiceTest, ABuildWithAWrongIssuerSaysWhyAndTakesNoNumber)
{
    // Four digits where a CEP has eight, so the build fails on the issuer's data. Set before the
    // build, it reaches the road through r.
    dados.emitCEP = u"0131"_s;
    const int codigo = Venda10();
    EXPECT_FALSE(Emissao::fGerarNFCe(r, codigo, false));
    EXPECT_TRUE(r.causaMontagem.startsWith(u"CADASTRO DA EMPRESA: "_s)) << Q(r.causaMontagem);
    // The failed build left the sequence at 41 and the sale without a number.
    EXPECT_EQ(Sequencia(), 41);
    EXPECT_TRUE(Capa(codigo, u"NUMERO_NF"_s).isEmpty());
}

} // namespace
