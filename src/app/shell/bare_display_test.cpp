// The real program on an X display without a window manager, driven by the
// keyboard alone: the login, sales with the boxes met on the way, and its end
// on SIGTERM and SIGINT. The stored rows are read by isql-fb.
#include "app/shell/bare_display_test_support.h"

#include <QElapsedTimer>

#include <csignal>

using namespace BareDisplayTest;

namespace {

// The main window has the keyboard again (a box or a window came and went).
bool NaPrincipal(const TTelaNua &tela) { return tela.EsperaFoco(QStringLiteral("FISCOR [")); }

// A box or window over the main window has the keyboard.
bool ForaDaPrincipal(const TTelaNua &tela)
{
    return QTest::qWaitFor([&] { return !tela.JanelaComFoco().startsWith(QStringLiteral("FISCOR [")); }, kEsperaMs);
}

// Enter on the box that came; the main window has the keyboard after it.
void RespondeCaixa(const TTelaNua &tela, const char *qual)
{
    ASSERT_TRUE(ForaDaPrincipal(tela)) << qual << ": no box";
    tela.Teclas({QStringLiteral("Return")});
    ASSERT_TRUE(NaPrincipal(tela)) << qual << ": the main window never got the keyboard back; focus in "
                                   << Q(tela.JanelaComFoco());
}

// Items by code and quantity, typed as a cashier does: the code and Enter
// (description and barcode filled, Enter past each), the quantity and Enter
// (the price is not editable), Enter on "CONF. PRODUTO".
void Itens(const TTelaNua &tela, const std::vector<std::pair<QString, QString>> &itens)
{
    for (const auto &item : itens) {
        tela.Digita(item.first);
        tela.Teclas({QStringLiteral("Return"), QStringLiteral("Return"), QStringLiteral("Return")});
        tela.Digita(item.second);
        tela.Teclas({QStringLiteral("Return"), QStringLiteral("Return")});
    }
}

// F8, no discount (Enter twice), Enter in the payment list that opens (its
// first choice, "01|Dinheiro") and once more, the amount and Enter; F3
// stores once the store command is on (the cashier presses it again while
// nothing happens), and the program asks to send.
void FechaEPedeEnvio(const TTelaNua &tela, const QString &pago)
{
    tela.Teclas({QStringLiteral("F8"), QStringLiteral("Return"), QStringLiteral("Return"), QStringLiteral("Return"),
                 QStringLiteral("Return")});
    tela.Digita(pago);
    tela.Teclas({QStringLiteral("Return")});
    const bool perguntou = QTest::qWaitFor(
        [&] {
            tela.Teclas({QStringLiteral("F3")});
            return QTest::qWaitFor([&] { return !tela.JanelaComFoco().startsWith(QStringLiteral("FISCOR [")); }, 1500);
        },
        kEsperaMs);
    ASSERT_TRUE(perguntou) << "F3 asked nothing";
}

// The same, the send asked for (Enter: yes), and its result told.
void FechaEGrava(const TTelaNua &tela, const QString &pago)
{
    FechaEPedeEnvio(tela, pago);
    RespondeCaixa(tela, "Deseja enviar NFCE agora?");
    RespondeCaixa(tela, "NFC-e AUTORIZADA");
}

} // namespace

// Log in, sell, answer a box in the middle of the next sale and sell again,
// with nothing but the keys: after the login window and after each box the
// main window and its control have the keyboard, so every key lands where
// the cashier meant it (a payment typed into the discount would store
// another total).
TEST(BareDisplay, LogsInSellsAnswersABoxAndSellsAgainByKeysAlone)
{
    TTelaNua tela;
    ASSERT_TRUE(tela.Pronta());
    TInstalacaoReal inst;
    {
        TProgramaReal vn(tela, inst);
        ASSERT_TRUE(vn.Entrar()) << Q(vn.Saida());
        tela.Teclas({QStringLiteral("F2"), QStringLiteral("Return"), QStringLiteral("Return")});
        Itens(tela, {{"2", "1"}, {"1", "2"}});   // 4,90 + 2 x 2,50
        FechaEGrava(tela, QStringLiteral("10"));

        tela.Teclas({QStringLiteral("F2"), QStringLiteral("Return"), QStringLiteral("Return")});
        tela.Digita(QStringLiteral("999"));
        tela.Teclas({QStringLiteral("Return")});
        RespondeCaixa(tela, "Produto não Cadastrado!");
        Itens(tela, {{"4", "1"}});                // 17,50
        FechaEGrava(tela, QStringLiteral("20"));
        tela.Teclas({QStringLiteral("F10")});
        EXPECT_TRUE(vn.Terminou(kEsperaMs)) << Q(vn.Saida());
    }
    EXPECT_EQ(Q(inst.Isql("select NUMERO_NF, trim(STATUS_NF) as S, TOTAL, DESC_VLR from NFCE_CAPA order by CODIGO")),
              Q(QStringLiteral("NUMERO_NF 1\nS AUTORIZADA\nTOTAL 9.90\nDESC_VLR 0.00\n\n"
                               "NUMERO_NF 2\nS AUTORIZADA\nTOTAL 17.50\nDESC_VLR 0.00")));
    EXPECT_EQ(Q(inst.Isql("select COD_FORMA, cast(VLR_FORMA as numeric(12,2)) as VLR_FORMA from NFCE_PGTO order by COD_CAPA_NF")),
              Q(QStringLiteral("COD_FORMA 1\nVLR_FORMA 10.00\n\nCOD_FORMA 1\nVLR_FORMA 20.00")));
    EXPECT_TRUE(inst.sefaz->Erros().empty()) << inst.sefaz->Erros().front();
}

// SIGTERM with a sale half typed, and SIGINT with a box open over the
// counter, close the program as closing its main window does: it ends within
// 5 s, the database opens whole, the sale being typed is not stored (nothing
// is, until the cashier stores it), and the next start sells at once.
TEST(BareDisplay, SigtermAndSigintCloseTheProgramAsItsMainWindowDoes)
{
    TTelaNua tela;
    ASSERT_TRUE(tela.Pronta());
    TInstalacaoReal inst;
    const struct {
        int sinal;
        bool comCaixa;
    } casos[] = {{SIGTERM, false}, {SIGINT, true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.sinal);
        TProgramaReal vn(tela, inst);
        ASSERT_TRUE(vn.Entrar()) << Q(vn.Saida());
        tela.Teclas({QStringLiteral("F2"), QStringLiteral("Return"), QStringLiteral("Return")});
        Itens(tela, {{"2", "1"}});
        tela.Digita(c.comCaixa ? QStringLiteral("999") : QStringLiteral("1"));
        if (c.comCaixa) {
            tela.Teclas({QStringLiteral("Return")});
            ASSERT_TRUE(ForaDaPrincipal(tela));
        }
        ::kill(pid_t(vn.p.processId()), c.sinal);
        ASSERT_TRUE(vn.Terminou(5000)) << "still running 5 s after the signal";
        EXPECT_EQ(vn.p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(vn.p.exitCode(), 0) << Q(vn.Saida());
        EXPECT_EQ(Q(inst.Isql("select count(*) as CAPAS, (select count(*) from NFCE_PARAM) as PARAM from NFCE_CAPA")),
                  Q(QStringLiteral("CAPAS 0\nPARAM 1")));
    }
    TProgramaReal vn(tela, inst);
    ASSERT_TRUE(vn.Entrar()) << Q(vn.Saida());
    tela.Teclas({QStringLiteral("F2"), QStringLiteral("Return"), QStringLiteral("Return")});
    Itens(tela, {{"1", "1"}});
    FechaEGrava(tela, QStringLiteral("2,50"));
    tela.Teclas({QStringLiteral("F10")});
    EXPECT_TRUE(vn.Terminou(kEsperaMs)) << Q(vn.Saida());
    EXPECT_EQ(Q(inst.Isql("select NUMERO_NF, trim(STATUS_NF) as S, TOTAL from NFCE_CAPA")),
              Q(QStringLiteral("NUMERO_NF 1\nS AUTORIZADA\nTOTAL 2.50")));
}

// SIGTERM while the window's thread waits on a request that never ends by
// itself (an authority trickling its status answer a byte every half
// second, the time-out set to a minute): the request ends at once and the
// program within 5 s, exit 0, through its windows (the last resort of
// end_signals.h never speaks). The sale stays as stored, to be settled by
// the next start.
TEST(BareDisplay, SigtermDuringATrickledRequestEndsTheProgramWithinFiveSeconds)
{
    TTelaNua tela;
    ASSERT_TRUE(tela.Pronta());
    TInstalacaoReal inst;
    {
        TMemIniFile ini(inst.home.filePath(QStringLiteral("vnFiscor.ini")));
        ini.WriteString(QStringLiteral("WebService"), QStringLiteral("TimeOut"), QStringLiteral("60000"));
        ini.UpdateFile();
    }
    inst.sefaz->Gotejar(QStringLiteral("NFeStatusServico4"), 500);
    TProgramaReal vn(tela, inst);
    ASSERT_TRUE(vn.Entrar()) << Q(vn.Saida());
    tela.Teclas({QStringLiteral("F2"), QStringLiteral("Return"), QStringLiteral("Return")});
    Itens(tela, {{"1", "1"}});
    FechaEPedeEnvio(tela, QStringLiteral("2,50"));
    tela.Teclas({QStringLiteral("Return")});   // "Deseja enviar NFCE agora?": yes
    ASSERT_TRUE(QTest::qWaitFor([&] { return inst.sefaz->Contagem(QStringLiteral("NFeStatusServico4")) == 1; },
                                kEsperaMs));
    QElapsedTimer relogio;
    relogio.start();
    ::kill(pid_t(vn.p.processId()), SIGTERM);
    ASSERT_TRUE(vn.Terminou(5000)) << "still running 5 s after SIGTERM";
    const qint64 ms = relogio.elapsed();
    EXPECT_EQ(vn.p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(vn.p.exitCode(), 0);
    const QString saida = vn.Saida();
    EXPECT_FALSE(saida.contains(QStringLiteral("o programa termina agora"))) << Q(saida);
    EXPECT_LT(ms, 5000);
    EXPECT_EQ(Q(inst.Isql("select count(*) as CAPAS from NFCE_CAPA where STATUS_NF = 'GERADA'")),
              Q(QStringLiteral("CAPAS 1")));
    inst.sefaz->Gotejar(QStringLiteral("NFeStatusServico4"), 0);
}

// SIGTERM with the NF-e entry window ("EMISSÃO NFe", a modal window over
// the counter) open or opening: the end keeps trying until the program has
// ended, whatever window opens on the way. 25 tries, the signal sent as
// the keys land or once the window has the keyboard: 25 ends within 5 s,
// exit 0, none by the last resort.
TEST(BareDisplay, SigtermWithTheNfeEntryWindowOpenEndsTheProgramInEachOf25Tries)
{
    TTelaNua tela;
    ASSERT_TRUE(tela.Pronta());
    TInstalacaoReal inst;
    int fins = 0;
    for (int tentativa = 0; tentativa < 25; ++tentativa) {
        SCOPED_TRACE(tentativa);
        TProgramaReal vn(tela, inst);
        ASSERT_TRUE(vn.Entrar()) << Q(vn.Saida());
        // F6 opens the menu; from its foot, Up thrice: "CONFIGURAÇÃO",
        // "AJUSTE NOTAS", "EMISSÃO NFe".
        tela.Teclas({QStringLiteral("F6"), QStringLiteral("Up"), QStringLiteral("Up"), QStringLiteral("Up"),
                     QStringLiteral("Return")});
        // Half the tries signal as the keys land (the window opening), the
        // others once it has the keyboard.
        if (tentativa % 2 == 1) {
            ASSERT_TRUE(ForaDaPrincipal(tela)) << "the NF-e entry window never opened";
            // That window (a box would be smaller): 1010 x 640.
            const QString janela = tela.Xdo({QStringLiteral("getwindowfocus"), QStringLiteral("getwindowgeometry")});
            ASSERT_TRUE(janela.contains(QStringLiteral("Geometry: 1010x640"))) << Q(janela);
        }
        ::kill(pid_t(vn.p.processId()), SIGTERM);
        const bool terminou = vn.Terminou(5000);
        EXPECT_TRUE(terminou) << "still running 5 s after SIGTERM; focus in " << Q(tela.JanelaComFoco());
        if (!terminou)
            continue;
        const QString saida = vn.Saida();
        EXPECT_EQ(vn.p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(vn.p.exitCode(), 0) << Q(saida);
        EXPECT_FALSE(saida.contains(QStringLiteral("o programa termina agora"))) << Q(saida);
        fins += vn.p.exitStatus() == QProcess::NormalExit && vn.p.exitCode() == 0;
    }
    EXPECT_EQ(fins, 25);
}
