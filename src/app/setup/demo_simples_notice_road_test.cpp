// The demo's Simples Nacional shop (CRT 1) and the IBS/CBS rules that a later
// technical note will give it (UB12-10): told at start from 15/12/2026, told
// again before each send of a sale issued from 04/01/2027, and its sales sent
// all the same, their XML without any IBS/CBS tag.
#include "app/setup/demo_nfe_road_test_support.h"

#include "fiscal/core/clock_shift.h"
#include "issuing/builder/ibscbs_simples_notice.h"
#include "testing/file_bytes.h"

using namespace DemoTest;

namespace {

const QString kEnvio = QStringLiteral("NFeAutorizacao4");

// Answers the boxes by the counter's script, noting the notes the authority
// had received when the notice came up.
class TChamadasNoAviso : public TBoxHandler {
public:
    TChamadasNoAviso(TBoxHandler &script, const EngineTest::TAutoridadeLocal &sefaz)
        : script_(script), sefaz_(sefaz), anterior_(SetBoxHandler(this))
    {
    }
    ~TChamadasNoAviso() override { SetBoxHandler(anterior_); }
    TBoxAnswer Show(const TBoxRequest &r) override
    {
        if (r.text == TextoAvisoIbsCbsSimples())
            envios.push_back(sefaz_.Contagem(kEnvio));
        return script_.Show(r);
    }
    std::vector<int> envios;

private:
    TBoxHandler &script_;
    const EngineTest::TAutoridadeLocal &sefaz_;
    TBoxHandler *anterior_;
};

// Started on 15/12/2026 the shop is told once; a sale of 03/01/2027 is sent
// without the notice, one of 04/01/2027 after it; both authorised, valid, and
// without IBS/CBS groups.
TEST(DemoInstallation, ASimplesNacionalShopIsToldAtStartAndBeforeASendFromTheFourthOfJanuary2027)
{
    if (!SemImpressora())
        GTEST_SKIP() << "a default printer would get the receipt";
    TDemoNoAr demo;
    {
        const TClockShift dia(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
        ASSERT_TRUE(demo.Iniciar());
    }
    EXPECT_EQ(demo.caixasDaPartida, QStringList{TextoAvisoIbsCbsSimples()});

    const struct {
        QDate emissao;
        bool aviso;
    } vendas[] = {
        {QDate(2027, 1, 3), false},
        {QDate(2027, 1, 4), true},
    };
    for (const auto &v : vendas) {
        SCOPED_TRACE(v.emissao.toString(Qt::ISODate).toStdString());
        const TClockShift dia(QDateTime(v.emissao, QTime(10, 0)));
        const std::size_t chamadas = demo.sefaz->TotalChamadas();
        const int antes = demo.sefaz->Contagem(kEnvio);
        TCaixas caixas;
        caixas.Espera("Deseja enviar NFCE agora?", mrYes);
        if (v.aviso)
            caixas.Espera(TextoAvisoIbsCbsSimples());
        caixas.Espera("NFC-e AUTORIZADA");
        TChamadasNoAviso aviso(caixas, *demo.sefaz);
        demo.Venda({{"1", "1"}}, "5");
        demo.Grava();
        ASSERT_TRUE(QTest::qWaitFor([&] { return caixas.Falhas().isEmpty(); }, 10000)) << Q(caixas.Falhas().join("; "));
        // Once, before the note went to the authority; the sale sent and authorised all the same.
        EXPECT_EQ(aviso.envios, v.aviso ? std::vector<int>{antes} : std::vector<int>{});
        EXPECT_EQ(demo.sefaz->EnviosSincronos(chamadas, 1), QString());
        const QStringList capa = demo.Capas().back();
        EXPECT_EQ(capa[0].trimmed(), "AUTORIZADA");
        const QString xml = QString::fromUtf8(vnftest::FileBytes(capa[1]));
        EXPECT_TRUE(xml.contains("<dhEmi>" + v.emissao.toString(Qt::ISODate) + "T")) << Q(xml.left(600));
        EXPECT_TRUE(xml.contains("<CRT>1</CRT>")) << Q(xml.left(1200));
        for (const char *tag : {"<IBSCBS>", "<IBSCBSTot>", "<vNFTot>", "<vItem>"})
            EXPECT_FALSE(xml.contains(QLatin1String(tag))) << tag;
        EXPECT_EQ(EngineTest::ValidarArquivo(capa[1], QStringLiteral("procNFe_v4.00.xsd")), QString());
    }
}

} // namespace
