// The demo installation's sends as the authorities take them today, walked
// at the counter by keys against the tests' own authority: every note in a
// batch of its own with the synchronous answer (GAP03a-3), whatever its
// payment; the receipts printed in contingency transmitted one by one, a
// refused one leaving the others authorised and keeping its key; a sale the
// authority refused sent again or discarded from the "NFCE Anterior
// Pendente!" box, its number voided or listed for voiding.
#include "app/setup/demo_road_test_support.h"

#include "issuing/tools/frm_verif_seq.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/modal_windows.h"

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>

using namespace DemoTest;

namespace {

const QString kNcmInexistente = QStringLiteral("Rejeição: Informado NCM inexistente");

QString Ler(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString DigestDe(const QString &xml)
{
    return QRegularExpression(QStringLiteral("<DigestValue>([^<]*)</DigestValue>")).match(xml).captured(1);
}

// The receipt (PDF) whose text carries the key, its blanks taken out; empty when none does.
QString ReciboDaChave(const QStringList &pdfs, const QString &chave)
{
    for (const QString &pdf : pdfs)
        if (ReportTest::PdfTexto(pdf).remove(QRegularExpression(QStringLiteral("\\s"))).contains(chave))
            return pdf;
    return QString();
}

TEST(DemoSending, EachSaleByKeysGoesInOneSynchronousCallWhateverItsPayment)
{
    if (!SemImpressora())
        GTEST_SKIP() << "a default printer would get the receipts";
    TDemoNoAr demo;
    ASSERT_TRUE(demo.Iniciar());
    // Two waters (5,00) paid exactly by each code: cash; dynamic PIX, which
    // carries the card group (YA04-10); static PIX; store credit; a later
    // payment, with no value paid now (YA03-30). The authority applies both rules.
    const struct {
        const char *forma;
        const char *grupo;   // what its detPag must hold besides its code
    } casos[] = {
        {"01", "<vPag>5.00</vPag>"},
        {"17", "<card><tpIntegra>2</tpIntegra></card>"},
        {"20", "<vPag>5.00</vPag>"},
        {"21", "<vPag>5.00</vPag>"},
        {"91", "<vPag>0.00</vPag>"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.forma);
        TCaixas caixas;
        caixas.Espera("Deseja enviar NFCE agora?", mrYes);
        caixas.Espera(QString::fromUtf8(kAutorizada));
        demo.Venda({{"1", "2"}}, "5", nullptr, nullptr, c.forma);
        demo.Grava();
    }
    EXPECT_TRUE(demo.sefaz->Erros().empty()) << demo.sefaz->Erros().front();
    // One call for each, answered at once: no receipt queried.
    EXPECT_EQ(demo.sefaz->EnviosSincronos(0, 5, demo.home.path()), QString());

    const auto capas = demo.Capas();
    ASSERT_EQ(capas.size(), std::size(casos));
    for (std::size_t i = 0; i < capas.size(); ++i) {
        SCOPED_TRACE(casos[i].forma);
        EXPECT_EQ(capas[i][0], "AUTORIZADA");
        EXPECT_FALSE(capas[i][3].isEmpty());
        const QString xml = Ler(capas[i][1]);
        const QString detPag = QRegularExpression(QStringLiteral("<detPag>.*</detPag>")).match(xml).captured(0);
        EXPECT_TRUE(detPag.contains(QStringLiteral("<tPag>%1</tPag>").arg(QLatin1String(casos[i].forma))))
            << Q(detPag);
        EXPECT_TRUE(detPag.contains(QLatin1String(casos[i].grupo))) << Q(detPag);
        EXPECT_EQ(EngineTest::ValidarNotaNosLeiautes(capas[i][1]), QString());
    }
    EXPECT_EQ(demo.Isql("select count(*) as N from NFCE_CAPA where STATUS_NF = 'AUTORIZADA' and PROT_NF is not null"),
              "N 5");
}

// Three receipts printed in contingency, transmitted from the counter each
// in its own call: the first refused with 452 stays in contingency while
// the other two are authorised, and the next transmission authorises it
// under the key printed on its receipt, with the signature it had.
TEST(DemoSending, ContingencyReceiptsGoOneByOneAndARefusedOneKeepsItsKey)
{
    if (!SemImpressora())
        GTEST_SKIP() << "a default printer would get the receipts";
    TDemoNoAr demo;
    ASSERT_TRUE(demo.Iniciar());
    demo.sefaz->Parar();   // the store's connection drops
    for (const char *item : {"1", "2", "4"}) {
        TCaixas caixas;
        caixas.Espera("Deseja enviar NFCE agora?", mrYes);
        caixas.Espera("NOTA SERA EMITIDA EM MODO CONTIGENCIA\rTRANSMITIR NFCE DENTRO DE 24HS");
        caixas.Espera(QString::fromUtf8(kContingencia));
        demo.Venda({{item, "1"}}, "20");
        demo.Grava();
    }
    const auto offline = demo.Capas();
    ASSERT_EQ(offline.size(), 3u);
    QStringList digests;
    for (const QStringList &c : offline) {
        EXPECT_EQ(c[0], "CONTIGENCIA");
        EXPECT_EQ(c[2].mid(34, 1), "9");   // tpEmis in the key
        digests << DigestDe(Ler(c[1]));
        EXPECT_FALSE(ReciboDaChave(demo.Pdfs(), c[2]).isEmpty()) << Q(c[2]);
    }

    // Back on line: the next sale goes at once, then the three, the first refused whole.
    demo.sefaz->Retomar();
    demo.sefaz->ProximosLotes = {
        {103, QString()},
        {452, QStringLiteral("Rejeição: Solicitada resposta assíncrona para Lote com somente 1 (uma) NF-e")}};
    demo.frm->Caixa->tVerificaContigenciaTimer();
    const std::size_t antes = demo.sefaz->TotalChamadas();
    {
        TCaixas caixas;
        caixas.Espera("Deseja enviar NFCE agora?", mrYes);
        caixas.Espera(QString::fromUtf8(kAutorizada));
        caixas.Espera("EXISTE CUPOM EM MODO CONTIGENCIA\rDESEJA TRANSMITIR TODOS AGORA?", mrYes);
        caixas.Espera("A SEFAZ RECUSOU O ENVIO DA NFC-e 000001 (452)");
        caixas.Espera("ERRO AO ENVIAR NFCE: 1\rNOTAS TRANSMITIDAS: 2 DE 3");
        demo.Venda({{"3", "1"}}, "30");
        demo.Grava();
        EXPECT_TRUE(caixas.Textos().join(u'\n').contains(QStringLiteral("CONTINUA EM CONTINGÊNCIA, COM A MESMA CHAVE")))
            << Q(caixas.Textos().join(u'\n'));
    }
    EXPECT_EQ(demo.sefaz->EnviosSincronos(antes, 4), QString());   // the sale, then one for each receipt
    auto capas = demo.Capas();
    ASSERT_EQ(capas.size(), 4u);
    EXPECT_EQ(capas[0][0], "CONTIGENCIA");
    for (int i : {1, 2}) {
        EXPECT_EQ(capas[i][0], "AUTORIZADA");
        EXPECT_EQ(capas[i][2], offline[i][2]);
        EXPECT_EQ(demo.sefaz->Digest(capas[i][2]), digests[i]);   // as printed and signed
    }

    // The next transmission takes the one left.
    {
        TCaixas caixas;
        caixas.Espera("Deseja enviar NFCE agora?", mrYes);
        caixas.Espera(QString::fromUtf8(kAutorizada));
        caixas.Espera("EXISTE CUPOM EM MODO CONTIGENCIA\rDESEJA TRANSMITIR TODOS AGORA?", mrYes);
        caixas.Espera("NOTAS TRANSMITIDAS COM SUCESSO");
        demo.Venda({{"1", "1"}}, "10");
        demo.Grava();
    }
    capas = demo.Capas();
    ASSERT_EQ(capas.size(), 5u);
    for (const QStringList &c : capas)
        EXPECT_EQ(c[0], "AUTORIZADA") << Q(c.join(" | "));
    EXPECT_EQ(capas[0][2], offline[0][2]);
    EXPECT_EQ(demo.sefaz->Digest(capas[0][2]), digests[0]);
    EXPECT_FALSE(ReciboDaChave(demo.Pdfs(), capas[0][2]).isEmpty());
    EXPECT_EQ(demo.sefaz->Protocolo(capas[0][2]), capas[0][3]);
    for (const QStringList &c : capas)
        EXPECT_EQ(EngineTest::ValidarNotaNosLeiautes(c[1]), QString()) << Q(c[1]);
    EXPECT_EQ(demo.Isql("select cast(list(NUMERO_NF) as varchar(200)) as NUMEROS from "
                        "(select NUMERO_NF from NFCE_CAPA order by CODIGO)"),
              "NUMEROS 1,2,3,4,5");
    EXPECT_TRUE(demo.sefaz->Erros().empty()) << demo.sefaz->Erros().front();
}

// The sequence check's missing numbers for today, opened from the parameters.
QString SaltosDeHoje(TDemoNoAr &demo)
{
    QString saltos;
    TModalScript janelas;
    janelas.Expect("TfrmParametros", [&](QDialog &d) {
        for (QPushButton *b : d.findChildren<QPushButton *>())
            if (b->text() == "VERIFICA SEQUENCIA NFCE [PERIODO]")
                QTest::mouseClick(b, Qt::LeftButton);
        d.close();
    });
    janelas.Expect("TfrmVerifSeq", [&](QDialog &d) {
        auto &frm = dynamic_cast<TfrmVerifSeq &>(d);
        const QString hoje = QDate::currentDate().toString("dd/MM/yyyy");
        SetMaskedText(frm.edDataInicial, hoje);
        SetMaskedText(frm.edDataFinal, hoje);
        QTest::mouseClick(frm.btVerifica, Qt::LeftButton);
        saltos = frm.mmSaltos->toPlainText();
        d.close();
    });
    demo.frm->PARAMETROS1->trigger();
    EXPECT_TRUE(janelas.Failures().isEmpty()) << Q(janelas.Failures().join("; "));
    return saltos;
}

// A sale the authority refuses leaves the counter idle; the next F2 names
// it and offers what can be done: discarded, its number voided (or, when
// the voiding fails, listed by the sequence check), or sent again; either
// way the next sale follows without leaving the counter.
TEST(DemoSending, ARefusedSaleIsSentAgainOrDiscardedAndTheNextSaleFollows)
{
    if (!SemImpressora())
        GTEST_SKIP() << "a default printer would get the receipts";
    TDemoNoAr demo;
    ASSERT_TRUE(demo.Iniciar());
    const auto recusada = [&demo] {
        demo.sefaz->ProximosResultados = {{778, kNcmInexistente}};
        TCaixas caixas;
        caixas.Espera("Deseja enviar NFCE agora?", mrYes);
        caixas.Espera("ERRO CODIGO: 778\r" + kNcmInexistente);
        demo.Venda({{"2", "2"}}, "10");
        demo.Grava();
    };

    // Refused, then discarded: the number voided at the authority.
    recusada();
    EXPECT_TRUE(demo.Controle<QPushButton>("btGerar")->isEnabled());
    {
        TCaixas caixas;
        caixas.Espera("NFCE Anterior Pendente!\rVENDA 1 DE " + QDate::currentDate().toString("dd/MM/yyyy") + ", TOTAL ",
                      mrNo, "demo_venda_pendente.png");
        caixas.Espera("VENDA DESCARTADA\rO NÚMERO 000001 DA SÉRIE 1 FOI INUTILIZADO NA SEFAZ, PROTOCOLO ");
        caixas.Espera("Deseja enviar NFCE agora?", mrYes);
        caixas.Espera(QString::fromUtf8(kAutorizada));
        demo.Venda({{"1", "2"}}, "5");
        demo.Grava();
        QStringList botoes = caixas.Botoes();   // in the style's order
        botoes.sort();
        EXPECT_EQ(botoes, (QStringList{"Cancelar", "Não", "Sim"}));
        ASSERT_FALSE(caixas.Textos().isEmpty());
        const QString pendente = caixas.Textos().first();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("TOTAL 9[,.]80\r")).match(pendente).hasMatch()) << Q(pendente);
        EXPECT_TRUE(pendente.endsWith("\rNFC-e 000001, SÉRIE 1, NÃO AUTORIZADA\rÚLTIMA RESPOSTA: " + kNcmInexistente +
                                      "\r\rSIM: ENVIAR NOVAMENTE\rNÃO: DESCARTAR A VENDA E INUTILIZAR O NÚMERO "
                                      "000001\rCANCELAR: DECIDIR DEPOIS"))
            << Q(pendente);
    }
    EXPECT_EQ(demo.Isql("select CODIGO, STATUS_NF, NUMERO_NF from NFCE_CAPA order by CODIGO"),
              "CODIGO 1 STATUS_NF EXCLUIDA NUMERO_NF <null> CODIGO 2 STATUS_NF AUTORIZADA NUMERO_NF 2");
    EXPECT_TRUE(demo.Isql("select cast(RETORNO as varchar(500)) as RETORNO from NFCE_LOTE "
                              "where NOTA = 1 and COMANDO = 'INUTILIZACAO NFCE'")
                    .startsWith("RETORNO 102 - "));
    ASSERT_EQ(demo.sefaz->Contagem("NFeInutilizacao4"), 1);
    for (const auto &c : demo.sefaz->Chamadas()) {
        if (c.servico == u"NFeInutilizacao4") {
            EXPECT_TRUE(c.mensagem.contains("<serie>1</serie><nNFIni>1</nNFIni><nNFFin>1</nNFFin>")) << Q(c.mensagem);
        }
    }

    // Refused, then sent again as it is now: authorised under its number.
    recusada();
    {
        TCaixas caixas;
        caixas.Espera("NFCE Anterior Pendente!\rVENDA 3 DE ", mrYes);
        caixas.Espera(QString::fromUtf8(kAutorizada));
        caixas.Espera("Deseja enviar NFCE agora?", mrYes);
        caixas.Espera(QString::fromUtf8(kAutorizada));
        demo.Venda({{"4", "1"}}, "20");
        demo.Grava();
    }
    EXPECT_EQ(demo.Isql("select CODIGO, STATUS_NF, NUMERO_NF from NFCE_CAPA where CODIGO > 2 order by CODIGO"),
              "CODIGO 3 STATUS_NF AUTORIZADA NUMERO_NF 3 CODIGO 4 STATUS_NF AUTORIZADA NUMERO_NF 4");

    // Refused, discarded, the voiding refused too: the number stays on the
    // withdrawn row, and the sequence check lists it.
    recusada();
    demo.sefaz->InutCStat = 999;
    demo.sefaz->InutMotivo = QStringLiteral("Rejeição: Erro não catalogado");
    {
        TCaixas caixas;
        caixas.Espera("NFCE Anterior Pendente!\rVENDA 5 DE ", mrNo);
        caixas.Espera("VENDA DESCARTADA\rO NÚMERO 000005 DA SÉRIE 1 NÃO FOI INUTILIZADO AGORA: FICA NA LISTA DE "
                      "NÚMEROS PULADOS DA VERIFICAÇÃO DE SEQUÊNCIA");
        demo.Tecla(Qt::Key_F2);
        EXPECT_TRUE(demo.Controle<QWidget>("pnlDadosVenda")->isEnabled());   // the next sale is on
        demo.Tecla(Qt::Key_F4);
    }
    EXPECT_EQ(demo.Isql("select STATUS_NF, NUMERO_NF from NFCE_CAPA where CODIGO = 5"), "STATUS_NF EXCLUIDA NUMERO_NF 5");
    EXPECT_TRUE(SaltosDeHoje(demo).split(u',').contains("000005"));
    EXPECT_TRUE(demo.sefaz->Erros().empty()) << demo.sefaz->Erros().front();
}

} // namespace
