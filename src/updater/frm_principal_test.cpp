/*
 * Exercises the updater's window from start to installation against a test server that answers
 * over HTTPS on the local machine. Typically a test publishes a list and packages, prepares a
 * program folder, starts the window through Inicia or by hand, then compares labels, log lines,
 * requests, the folder's contents and the number of terminations. The server object is shared
 * between tests, so SetUp clears it, and some loops clear it again between their cases. Packages
 * are real archives, and boxes are answered by a script instead of a user.
 */
#include "updater/frm_principal.h"

#include "platform/process/process_end.h"
#include "platform/ui/box_script_test_support.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/modal_windows.h"
#include "platform/ui/terminate.h"
#include "platform/ui/offscreen_app_test_support.h"
#include "testing/qstring_printer.h"
#include "updater/ajustes_renova.h"
#include "updater/atualizacao.h"
#include "updater/frm_registros.h"
#include "updater/lista_versoes.h"
#include "updater/produtos.h"
#include "updater/renova_erro.h"
#include "updater/renova_test_support.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

namespace {

using namespace renovatest;

const std::string kLista = "/sistemas/automatica/FISC_NF.zip";
const std::string kPacote = "/sistemas/automatica/FISC_NF/VNFISC_NF202612161030.7z";
const QString kSucesso = QStringLiteral("SISTEMA ATUALIZADO COM SUCESSO!\rABRA O SISTEMA NOVAMENTE");

// Builds a list's text: the package lines under the first section, then a blank line, then the
// history. Only the part from [REG 001] on reaches the history window.
QString Lista(const QStringList &pacotes)
{
    return "LISTA DE VERSOES\r\n[HISTORICO ARQUIVO VERSAO]\r\n" + pacotes.join("\r\n")
        + "\r\n\r\n[REG 001] 16/12/2026\r\n- CORREÇÃO DO CUPOM\r\n";
}

// The second name is the newest, so an offer from this list reads 202612161030 and an installation
// asks the server for kPacote.
const QStringList kUmPacote{"VNFISC_NF202601020304.7z", "VNFISC_NF202612161030.7z"};

// The time given to the list inside its ZIP, which decides whether a list counts as newer.
// Quando(16) is 2026-12-16 10:30:15, and Quando(16, 11) is one hour later on the same day.
QDateTime Quando(int dia, int hora = 10)
{
    return QDateTime(QDate(2026, 12, dia), QTime(hora, 30, 15));
}

class Renova : public ::testing::Test {
protected:
    void SetUp() override
    {
        OffscreenApp();
        // Drops what an earlier test published, as the tests talk to the same server object.
        s.Limpa();
    }

    // A program folder whose first run took the list over; the window is left open.
    std::unique_ptr<TfrmPrincipal> PrimeiraVez(const QString &pasta, const QStringList &pacotes = kUmPacote)
    {
        // Packages published earlier stay in place, so a test may set up its package first and put
        // the hash into the list.
        s.PublicaAssinado(kLista, ListaZip(Lista(pacotes), Quando(16)));
        auto frm = Inicia(pasta);
        EXPECT_TRUE(frm->atualizado);
        // Forgets the requests for the list, so a later Caminhos() holds only those of the
        // installation.
        s.LimpaCaminhos();
        return frm;
    }

    // Follows the start the window expects: create, set the product code, show, FormShow. The
    // window is returned even when the updater has ended, so its labels and log can still be read.
    static std::unique_ptr<TfrmPrincipal> Inicia(const QString &pasta, const QString &argumento = "-FISCOR_NF")
    {
        auto frm = std::make_unique<TfrmPrincipal>(pasta);
        frm->sistema = CodigoDoArgumento(argumento);
        frm->show();
        frm->FormShow();
        return frm;
    }

    // An empty log gives a list with one empty line, and a message of two lines counts as two
    // entries.
    static QStringList Log(const TfrmPrincipal &frm) { return frm.rcHistorico->toPlainText().split('\n'); }

    // The order in which fDownloadVerificado asks: the signature first, then the file itself.
    std::vector<std::string> Pedidos(const std::string &caminho) { return {caminho + ".sig", caminho}; }

    ServidorRenova &s = ServidorRenova::Unico();
    // Counts the terminations, so the test program goes on after the updater has ended.
    TerminateCatcher encerrou;
};

TEST_F(Renova, FirstRunOffersTheNewVersionWithItsHistoryASecondRunEndsAndIgnoringKeepsTheList)
{
    const QString pasta = PastaDePrograma("principal/primeira");
    Grava(pasta + "/vnFiscor", "programa");
    {
        QFile f(pasta + "/vnFiscor");
        f.open(QIODevice::ReadWrite);
        // The installed version comes from this modification time, cut to the minute: 2025-03-04
        // 05:06:30 is shown as 202503040506.
        f.setFileTime(QDateTime(QDate(2025, 3, 4), QTime(5, 6, 30)), QFileDevice::FileModificationTime);
    }
    s.PublicaAssinado(kLista, ListaZip(Lista(kUmPacote), Quando(16)));
    {
        ScriptedBoxes boxes;
        auto frm = Inicia(pasta);
        EXPECT_EQ(encerrou.Calls(), 0);
        EXPECT_TRUE(frm->isVisible());
        // There is no kept list yet, so the log has no line about comparing with one.
        EXPECT_EQ(Log(*frm), QStringList({"ACESSANDO LISTA WEB", "CARREGANDO LISTA ATUALIZADA"}));
        EXPECT_EQ(frm->pnlTitulo->text(), QStringLiteral("FISC_NF.: NOVA VERSÃO DO PROGRAMA ENCONTRADA"));
        EXPECT_EQ(frm->lbVersaoAtual->text(), QStringLiteral("VERSÃO ATUAL: 202503040506"));
        EXPECT_EQ(frm->lbVersaoNova->text(), QStringLiteral("VERSÃO NOVA: 202612161030"));
        EXPECT_EQ(frm->edDiretorio->text(), pasta);
        // Before the user chooses, only the list has been asked for, not a package.
        EXPECT_EQ(s.Caminhos(), Pedidos(kLista));

        TModalScript modals;
        // Set up before the click, because the modal window blocks inside click() until the script
        // closes it with btFechar.
        modals.Expect("TfrmRegistros", [](QDialog &d) {
            auto &r = static_cast<TfrmRegistros &>(d);
            // CR LF pairs arrive as plain line feeds, without the blank line in front or the line
            // end behind.
            EXPECT_EQ(r.rcRegistro->toPlainText(), QStringLiteral("[REG 001] 16/12/2026\n- CORREÇÃO DO CUPOM"));
            r.btFechar->click();
        });
        frm->btHistorico->click();
        EXPECT_TRUE(modals.Failures().isEmpty()) << Q(modals.Failures().join("; "));

        const QString foto = QFileInfo(vnftest::TestTmp()).path() + "/vnRenova_principal.png";
        EXPECT_TRUE(frm->grab().save(foto)) << Q(foto);

        frm->btIgVersao->click();
        EXPECT_FALSE(frm->isVisible());
    }
    // IGNORAR VERSÃO only closes the window; this kept list is what makes the second run find
    // nothing new.
    EXPECT_TRUE(QFile::exists(pasta + "/LISTA.ZIP"));
    EXPECT_EQ(LerListaVersoes(FromCp1252(Le(pasta + "/FISC_NF.TXT"))).Recente(), "VNFISC_NF202612161030.7z");

    // The same list again: nothing new, the updater ends.
    auto frm = Inicia(pasta);
    EXPECT_EQ(
        Log(*frm),
        QStringList({"ACESSANDO LISTA WEB", "VERIFICANDO SE LISTA ESTA ATUALIZADA", "LISTA ATUAL JA ATUALIZADA"}));
    EXPECT_FALSE(frm->atualizado);
    EXPECT_EQ(encerrou.Calls(), 1);
    EXPECT_FALSE(frm->isVisible());
}

TEST_F(Renova, LaterBringsTheOfferBackAndOnlyANewerListIsTakenOver)
{
    const QString pasta = PastaDePrograma("principal/depois");
    PrimeiraVez(pasta)->btAtuLater->click();
    EXPECT_FALSE(QFile::exists(pasta + "/LISTA.ZIP"));

    auto frm = Inicia(pasta);
    // As on a first run: with LISTA.ZIP gone there is nothing to compare the server's list with.
    EXPECT_EQ(Log(*frm), QStringList({"ACESSANDO LISTA WEB", "CARREGANDO LISTA ATUALIZADA"}));
    EXPECT_EQ(encerrou.Calls(), 0);
    frm->btIgVersao->click();

    // An older list, then one as old as the kept one, are not taken over.
    for (const QDateTime &t : {Quando(15), Quando(16)}) {
        // The package named here is older as well; if this list were taken over, the label below
        // would not show 202612161030.
        s.PublicaAssinado(kLista, ListaZip(Lista({"VNFISC_NF202612150000.7z"}), t));
        frm = Inicia(pasta);
        EXPECT_FALSE(frm->atualizado) << Q(t.toString());
        // The updater ends without an offer, but pCarregaVersaoProduto still names the kept list's
        // newest version, here newer than the installed one.
        EXPECT_EQ(frm->lbVersaoNova->text(), QStringLiteral("VERSÃO NOVA: 202612161030"));
    }
    EXPECT_EQ(encerrou.Calls(), 2);

    // One hour later than the kept list is enough to count as newer.
    s.PublicaAssinado(kLista, ListaZip(Lista({"VNFISC_NF202612170900.7z"}), Quando(16, 11)));
    frm = Inicia(pasta);
    EXPECT_EQ(
        Log(*frm),
        QStringList({"ACESSANDO LISTA WEB", "VERIFICANDO SE LISTA ESTA ATUALIZADA", "CARREGANDO LISTA ATUALIZADA"}));
    EXPECT_EQ(frm->lbVersaoNova->text(), QStringLiteral("VERSÃO NOVA: 202612170900"));
    EXPECT_EQ(encerrou.Calls(), 2);
}

// Copies of sleep named vnFiscor: one in the program folder, one elsewhere.
class StandIn {
public:
    explicit StandIn(const QString &arquivo)
    {
        // QFile::copy does not overwrite, so a copy left from an earlier run must go first.
        QFile::remove(arquivo);
        EXPECT_TRUE(QFile::copy("/usr/bin/sleep", arquivo));
        QFile f(arquivo);   // an installed program older than the packages
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime(QDate(2025, 3, 4), QTime(5, 6, 30)), QFileDevice::FileModificationTime);
        // Closed before the start, because Linux refuses to execute a file that is open for
        // writing.
        f.close();
        // Sleeps for 300 seconds, so that it does not end by itself in the middle of the test.
        p.start(arquivo, {"300"});
        EXPECT_TRUE(p.waitForStarted());
    }
    ~StandIn()
    {
        p.kill();
        // Waits after the kill, so that QProcess is not destroyed while its process still runs.
        p.waitForFinished();
    }
    QProcess p;
};

TEST_F(Renova, AtualizarEndsTheRunningCopyAndInstallsTheNewestOfTheListedPackages)
{
    const QString pasta = PastaDePrograma("principal/atualizar");
    const QString outra = vnftest::TempDir("programa/outra");
    Grava(pasta + "/templates/NFCe.xml", "<velho/>");
    Grava(pasta + "/BD/NFCE.FDB", "banco");
    // The package replaces the program and one template and holds nothing of BD, so NFCE.FDB must
    // come through unchanged.
    const QByteArray novo
        = Compacta({{"vnFiscor", {"#!/bin/sh\necho nova\n", {}, true}}, {"templates/NFCe.xml", {"<novo/>", {}, false}}});
    // Only the newest entry carries a SHA-256 and only its archive is published, so fetching
    // either of the older two would fail.
    const QStringList tres{"VNFISC_NF202601010000.7z", "VNFISC_NF202602010000.7z",
                           ComSha256("VNFISC_NF202612161030.7z", novo)};
    auto frm = PrimeiraVez(pasta, tres);
    s.PublicaAssinado(kPacote, novo);
    // Two processes with the same program name in different folders; the updater may end only the
    // one in its own folder.
    StandIn daPasta(pasta + "/vnFiscor"), deOutra(outra + "/vnFiscor");
    EXPECT_EQ(Process::ProcessesOfProgram(pasta + "/vnFiscor").size(), 1u);

    ScriptedBoxes boxes;
    boxes.Expect(kSucesso, ApplicationTitle());
    frm->btAtuNow->click();
    EXPECT_FALSE(frm->erroAtu);
    EXPECT_FALSE(frm->isVisible());
    // Skips the two lines left by loading the list. The log names all three packages, with the
    // extension in capitals, while the requests below show that only the newest was fetched.
    EXPECT_EQ(Log(*frm).mid(2),
              QStringList({"FINALIZANDO EXECUTAVEIS", "BAIXANDO ARQUIVO: VNFISC_NF202601010000.7Z",
                           "BAIXANDO ARQUIVO: VNFISC_NF202602010000.7Z", "BAIXANDO ARQUIVO: VNFISC_NF202612161030.7Z",
                           "VERIFICANDO SE LISTA ESTA ATUALIZADA"}));
    EXPECT_EQ(s.Caminhos(), Pedidos(kPacote));

    // The window's painting between steps may already have seen it end.
    ASSERT_TRUE(daPasta.p.state() == QProcess::NotRunning || daPasta.p.waitForFinished(5000));
    // Qt reports a process ended by a signal as CrashExit, so the copy was stopped and did not
    // leave by itself.
    EXPECT_EQ(daPasta.p.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(deOutra.p.state(), QProcess::Running);

    EXPECT_EQ(Le(pasta + "/vnFiscor"), "#!/bin/sh\necho nova\n");
    EXPECT_TRUE(QFileInfo(pasta + "/vnFiscor").isExecutable());
    EXPECT_EQ(Le(pasta + "/templates/NFCe.xml"), "<novo/>");
    EXPECT_EQ(Le(pasta + "/BD/NFCE.FDB"), "banco");
    EXPECT_TRUE(QFile::exists(pasta + "/VNFISC_NF202612161030.7z"));
    // No temporary entry is left behind; Hidden is needed because the names begin with a dot.
    EXPECT_TRUE(QDir(pasta).entryList({".vnRenova-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
    EXPECT_EQ(LerAjustesRenova(pasta).versaoInstalada, "202612161030");
}

// Each failure of the installation: no message, the window stays open and
// the program folder is as it was.
TEST_F(Renova, AFailedInstallationLeavesTheProgramFolderUnchanged)
{
    const QString fora = vnftest::TempDir("programa/fora");
    // Archives 7-Zip would not make: tar keeps ".." and absolute names with -P.
    auto tar = [&](const QStringList &nomes) {
        Grava(fora + "/a/x.txt", "x");
        QFile::remove(fora + "/p.tar");
        // Run inside fora/a, so that ../a/x.txt names a file that exists and tar stores the name
        // as given.
        Executa("/usr/bin/tar", QStringList{"-cPf", fora + "/p.tar"} + nomes, fora + "/a");
        return Le(fora + "/p.tar");
    };
    auto link = [&] {
        QDir(fora + "/l").removeRecursively();
        QDir().mkpath(fora + "/l");
        QFile::link("/etc/passwd", fora + "/l/vnFiscor");
        // 7-Zip's "a" command adds to an existing archive, so the last one is removed first.
        QFile::remove(fora + "/l.zip");
        // -snl stores the symbolic link itself instead of the file it points to.
        Executa(LocalizaArquivador(), {"a", "-bd", "-snl", fora + "/l.zip", "vnFiscor"}, fora + "/l");
        return Le(fora + "/l.zip");
    };
    const QByteArray bom = Compacta({{"vnFiscor", {"novo", {}, true}}});
    const QByteArray velho = Compacta({{"vnFiscor", {"velho", {}, true}}});
    const QByteArray comPastas = Compacta({{"novos/sub/a.txt", {"a", {}, false}}, {"vnFiscor", {"novo", {}, true}}});
    // "zz" is a folder of the program folder: the move fails after "novos/sub" was made.
    const QByteArray sobrePasta = Compacta({{"novos/sub/a.txt", {"a", {}, false}}, {"zz", {"z", {}, false}}});

    // The SHA-256 the list gives the newest package: of what is served (of
    // `bom` when nothing is), of other bytes, or none.
    enum Sha { DoServido, DoBom, Nenhum };
    // A case publishes its package, may choose the hash in the list, and names the text expected
    // at the log's end. The default hash is that of the served bytes, so a case fails for its own
    // reason and not for the hash.
    struct Caso {
        const char *nome;
        QStringList pacotes;
        std::function<void()> publica;
        const char *motivo; // in the log's last message (a transport failure's is two lines)
        Sha sha = DoServido;
    } casos[] = {
        {"assinatura inválida", kUmPacote,
         [&] {
             s.Publica(kPacote, bom);
             s.Publica(kPacote + ".sig", s.Assina("outro"));
         },
         "Assinatura inválida do arquivo VNFISC_NF202612161030.7z"},
        {"sem assinatura", kUmPacote, [&] { s.Publica(kPacote, bom); }, "Erro HTTP 404 ao baixar https://127.0.0.1:"},
        {"404", kUmPacote, [&] { s.Publica(kPacote + ".sig", s.Assina(bom)); },
         "Erro HTTP 404 ao baixar https://127.0.0.1:"},
        {"tempo esgotado", kUmPacote,
         [&] {
             s.PublicaAssinado(kPacote, bom);
             // The server holds the answer back; the folder's TempoLimite of 1 s then ends the
             // wait.
             s.Retem(kPacote);
         },
         "tempo esgotado: o servidor parou de responder ou responde devagar demais. Limite: 1 s sem resposta"},
        {"entrada com ..", kUmPacote, [&] { s.PublicaAssinado(kPacote, tar({"../a/x.txt"})); }, "caminho com \"..\""},
        {"caminho absoluto", kUmPacote, [&] { s.PublicaAssinado(kPacote, tar({fora + "/a/x.txt"})); },
         "caminho absoluto"},
        {"link", kUmPacote, [&] { s.PublicaAssinado(kPacote, link()); }, "recusado: link: vnFiscor"},
        // A validly signed older archive served under the newest name.
        {"pacote antigo sob o nome novo", kUmPacote, [&] { s.PublicaAssinado(kPacote, velho); },
         "O SHA-256 do pacote VNFISC_NF202612161030.7z difere do da lista de versões", DoBom},
        {"sem SHA-256 na lista", kUmPacote, [&] { s.PublicaAssinado(kPacote, bom); },
         "A lista de versões não traz o SHA-256 do pacote VNFISC_NF202612161030.7z", Nenhum},
        {"pastas novas, SHA-256 errado", kUmPacote, [&] { s.PublicaAssinado(kPacote, comPastas); },
         "O SHA-256 do pacote", DoBom},
        {"pastas novas, arquivo sobre uma pasta", kUmPacote, [&] { s.PublicaAssinado(kPacote, sobrePasta); },
         "Há uma pasta com o nome do arquivo"},
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Removes the last case's package, which would otherwise answer for the cases that expect
        // a 404.
        s.Limpa();
        // The 1 is TempoLimite in seconds, which keeps the wait for the held answer short and
        // appears in the expected text.
        const QString pasta = PastaDePrograma(QStringLiteral("principal/falha%1").arg(n++), 1);
        ProgramaAntigo(pasta + "/vnFiscor", "atual");
        // Makes zz a folder here, which the package that brings a file named zz runs into.
        Grava(pasta + "/zz/guardado", "z");
        // Before PrimeiraVez, because the list must carry the hash of what is served.
        c.publica();
        QStringList pacotes = c.pacotes;
        // Empty when the case publishes no archive; the list then gets the hash of bom, so the
        // missing file stays the only cause.
        const QByteArray servido = s.Conteudo("/sistemas/automatica/FISC_NF/" + pacotes.last().toStdString());
        if (c.sha != Nenhum)
            pacotes.last() = ComSha256(pacotes.last(), c.sha == DoBom || servido.isEmpty() ? bom : servido);
        auto frm = PrimeiraVez(pasta, pacotes);
        // Taken after the list was kept, so the comparison covers the installation alone.
        const auto antes = Retrato(pasta);
        {
            ScriptedBoxes nenhuma;
            frm->btAtuNow->click();
        }
        s.Libera();
        EXPECT_TRUE(frm->erroAtu);
        EXPECT_TRUE(frm->isVisible());
        EXPECT_EQ(Retrato(pasta), antes);
        // Joins the last two entries, because a transport failure logs curl's own text as a second
        // line below the message.
        const QString fim = Log(*frm).mid(Log(*frm).size() - 2).join(u'\n');
        EXPECT_TRUE(fim.contains(QString::fromUtf8(c.motivo))) << Q(fim);
    }
}

TEST_F(Renova, AfterAFailedDownloadAtualizarRepeatsTheWholeInstallation)
{
    const QString pasta = PastaDePrograma("principal/repete");
    const QByteArray novo = Compacta({{"vnFiscor", {"nova", {}, true}}});
    auto frm = PrimeiraVez(pasta, {ComSha256("VNFISC_NF202612161030.7z", novo)});
    // Nothing is published for the package yet, so the request for its signature already gets a
    // 404.
    frm->btAtuNow->click();
    EXPECT_TRUE(frm->erroAtu);
    EXPECT_TRUE(Log(*frm).last().startsWith("Erro HTTP 404 ao baixar ")) << Q(Log(*frm).last());

    s.PublicaAssinado(kPacote, novo);
    ScriptedBoxes boxes;
    boxes.Expect(kSucesso, ApplicationTitle());
    frm->btAtuNow->click();
    EXPECT_FALSE(frm->erroAtu);
    // Twice, so the second click began again from the first step.
    EXPECT_EQ(Log(*frm).count("FINALIZANDO EXECUTAVEIS"), 2);
    EXPECT_EQ(Le(pasta + "/vnFiscor"), "nova");
}

// Guards the version: nothing compared the package with the installed
// program. A newer list naming an older or the same version offers nothing:
// one message, the updater ends, and the program stays as it was; the
// installation refuses such a package on its own too.
TEST_F(Renova, AVersionNotNewerThanTheInstalledOneIsNeverOfferedNorInstalled)
{
    const QString pasta = PastaDePrograma("principal/versao");
    const QByteArray novo = Compacta({{"vnFiscor", {"nova", {}, true}}});
    s.PublicaAssinado(kPacote, novo);
    {
        // A real installation first, so that 202612161030 is recorded as the installed version the
        // cases are compared with.
        auto frm = PrimeiraVez(pasta, {ComSha256("VNFISC_NF202612161030.7z", novo)});
        ScriptedBoxes boxes;
        boxes.Expect(kSucesso, ApplicationTitle());
        frm->btAtuNow->click();
    }
    ASSERT_EQ(Le(pasta + "/vnFiscor"), "nova");
    ASSERT_EQ(LerAjustesRenova(pasta).versaoInstalada, "202612161030");

    const struct {
        const char *pacote;
        int hora; // of the list text, newer each time
    } casos[] = {{"VNFISC_NF202612150000.7z", 11}, {"VNFISC_NF202612161030.7z", 12}, {"VNFISC_NF201901011200.7z", 13}};
    // Each list is one hour later than the one before, so it is downloaded and accepted as a list;
    // the version in the package's name alone decides.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.pacote);
        const QByteArray antigo = Compacta({{"vnFiscor", {"antiga", {}, true}}});
        // Signed, and listed with its right hash, so neither check can be the reason for the
        // refusal.
        s.PublicaAssinado("/sistemas/automatica/FISC_NF/" + std::string(c.pacote), antigo);
        s.PublicaAssinado(kLista, ListaZip(Lista({ComSha256(c.pacote, antigo)}), Quando(16, c.hora)));
        const QString versao = VersaoDoPacote(c.pacote, "FISC_NF");
        const int antes = encerrou.Calls();
        {
            ScriptedBoxes boxes;
            boxes.Expect("NENHUMA VERSÃO NOVA\rA versão mais recente da lista (" + versao
                             + ") não é mais nova que a instalada (202612161030)",
                         ApplicationTitle());
            auto frm = Inicia(pasta);
            EXPECT_FALSE(frm->atualizado);
            EXPECT_FALSE(frm->pnlTitulo->text().contains("NOVA VERSÃO DO PROGRAMA ENCONTRADA")) << Q(frm->pnlTitulo->text());
            EXPECT_FALSE(frm->isVisible());
        }
        EXPECT_EQ(encerrou.Calls(), antes + 1);

        // The installation itself refuses it, and leaves the folder as it was.
        const auto retrato = Retrato(pasta);
        QStringList log;
        // Goes past the window straight to the installation, with the list the window has just
        // left in the folder.
        TAtualizacao a(pasta, "FISC_NF", LerAjustesRenova(pasta), TArquivador(LocalizaArquivador()),
                       [&](const QString &l) { log << l; });
        try {
            a.AtualizaProduto();
            ADD_FAILURE() << "installed";
        } catch (const ERenova &e) {
            EXPECT_TRUE(e.Message().contains("não é mais nova que a instalada (202612161030)")) << Q(e.Message());
        }
        EXPECT_EQ(Retrato(pasta), retrato);
    }
    EXPECT_EQ(Le(pasta + "/vnFiscor"), "nova");
}

// One message per cause, in the user's words, and the updater ends: no
// server set, the server down, a list whose newest version is older than the
// installed one. "VERSÃO ATUAL" is the installed version the packages are
// compared with, not the program file's time.
TEST_F(Renova, EachFailureOfTheListSaysOnceWhyAndTheCurrentVersionIsTheInstalledOne)
{
    // The signature is asked for first, so the refused connection is reported with the .sig
    // address.
    const QString servidor = "Erro ao Conectar no Servidor\rErro ao baixar " + s.Base()
        + QString::fromStdString(kLista) + ".sig: conexão recusada: o servidor não atende";
    const struct {
        const char *nome;
        std::function<void(const QString &pasta)> prepara;
        QString caixa; // the start of the one box
    } casos[] = {
        {"sem servidor",
         [](const QString &pasta) { Grava(pasta + "/vnRenova.ini", "[ATUALIZACAO]\r\n; Servidor: https://...\r\nServidor=\r\n"); },
         "Erro ao Conectar no Servidor\rServidor de atualização não configurado (chave Servidor da seção ATUALIZACAO "
         "de vnRenova.ini)"},
        {"servidor fora do ar", [this](const QString &) { s.Para(); }, servidor},
        {"lista mais velha que a versão instalada",
         [this](const QString &pasta) {
             // The program file is from 2025, yet the recorded version counts, so the list's
             // 202612150000 is too old.
             GravaVersaoInstalada(pasta, "202612161030");
             s.PublicaAssinado(kLista, ListaZip(Lista({"VNFISC_NF202612150000.7z"}), Quando(16)));
         },
         "NENHUMA VERSÃO NOVA\rA versão mais recente da lista (202612150000) não é mais nova que a instalada "
         "(202612161030)"},
    };
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString pasta = PastaDePrograma(QStringLiteral("principal/uma-caixa%1").arg(n++));
        ProgramaAntigo(pasta + "/vnFiscor", "atual");
        c.prepara(pasta);
        const int antes = encerrou.Calls();
        // Records the boxes instead of expecting exact texts, since curl's own words may follow
        // the part that is checked.
        TBoxScript boxes;
        auto frm = Inicia(pasta);
        s.Retoma();
        ASSERT_EQ(boxes.Log().size(), 1) << Q(boxes.Log().join("\n"));
        EXPECT_TRUE(boxes.Log()[0].startsWith(ApplicationTitle() + " | " + c.caixa)) << Q(boxes.Log()[0]);
        EXPECT_FALSE(frm->atualizado);
        EXPECT_EQ(encerrou.Calls(), antes + 1);
        EXPECT_FALSE(frm->isVisible());
    }

    // A newer version offered: the installed version beside it, not the file's time (202503040506).
    const QString pasta = PastaDePrograma("principal/versao-atual");
    ProgramaAntigo(pasta + "/vnFiscor", "atual");
    GravaVersaoInstalada(pasta, "202612161030");
    s.PublicaAssinado(kLista, ListaZip(Lista({"VNFISC_NF202612170900.7z"}), Quando(17)));
    ScriptedBoxes nenhuma;
    auto frm = Inicia(pasta);
    EXPECT_TRUE(frm->atualizado);
    EXPECT_EQ(frm->lbVersaoAtual->text(), QStringLiteral("VERSÃO ATUAL: 202612161030"));
    EXPECT_EQ(frm->lbVersaoNova->text(), QStringLiteral("VERSÃO NOVA: 202612170900"));
    EXPECT_EQ(frm->pnlTitulo->text(), QStringLiteral("FISC_NF.: NOVA VERSÃO DO PROGRAMA ENCONTRADA"));
}

// Guards vnFiscor's start, which waits for the updater: a server trickling
// a byte every half second passed the check of TempoLimite for as long as
// it liked. Slower than the minimum rate (64 bytes a second) it ends within
// TempoLimite (here 1 s); faster, within the whole download's limit
// (TempoTotal, here 2 s).
TEST_F(Renova, ADownloadTricklingAByteEveryHalfSecondFailsWithinTheOverallLimit)
{
    const struct {
        const char *nome;
        // Pace per byte: 500 ms is 2 bytes a second, under the minimum of 64; 2 ms is 500 bytes a
        // second, above it, so that download is left to the limit on the whole.
        int msPorByte;
        const char *motivo, *tecnico;
        // Bounds in milliseconds: the lower one shows that the time limit was waited for, the
        // upper one that it took hold.
        qint64 minimo, maximo;
    } casos[] = {
        {"slower than the minimum rate", 500,
         ": tempo esgotado: o servidor parou de responder ou responde devagar demais. Limite: 1 s sem resposta, ou "
         "a menos de 64 bytes por segundo (chave TempoLimite",
         "Operation too slow. ", 800, 4000},
        {"faster than it, slower than the whole", 2,
         ": tempo esgotado: o servidor não respondeu dentro do prazo. Limite: 2 s no todo (chave TempoTotal",
         "Operation timed out after ", 1500, 6000},
    };
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString pasta = PastaDePrograma(QStringLiteral("principal/goteja%1").arg(n++), 1, 2);
        // 16 KB that do not compress: at 2 ms a byte, far longer than 2 s.
        std::mt19937 gerador(91);
        // 16384 bytes at 2 ms each take about 33 s, while the limit is 2 s. The generator's fixed
        // seed gives the same bytes on each run.
        QByteArray ruido(16384, '\0');
        for (char &b : ruido)
            b = char(gerador());
        const QByteArray novo = Compacta({{"vnFiscor", {ruido, {}, true}}});
        s.PublicaAssinado(kPacote, novo);
        auto frm = PrimeiraVez(pasta, {ComSha256("VNFISC_NF202612161030.7z", novo)});
        // Only the archive trickles; its signature still comes at full speed, so the time measured
        // is mainly that of one slow download.
        s.Goteja(kPacote, c.msPorByte);
        const auto antes = Retrato(pasta);
        QElapsedTimer relogio;
        relogio.start();
        {
            ScriptedBoxes nenhuma;
            frm->btAtuNow->click();
        }
        const qint64 ms = relogio.elapsed();
        EXPECT_TRUE(frm->erroAtu);
        const QStringList log = Log(*frm);
        // The failure takes two entries, the message and curl's text; the check keeps the index
        // below in range.
        ASSERT_GE(log.size(), 2);
        EXPECT_TRUE(log[log.size() - 2].contains(QString::fromUtf8(c.motivo))) << Q(log.join(u'\n'));
        EXPECT_TRUE(log.last().startsWith(c.tecnico)) << Q(log.last());
        EXPECT_GE(ms, c.minimo);
        EXPECT_LT(ms, c.maximo);
        EXPECT_EQ(Retrato(pasta), antes);
        s.Limpa();
    }
}

TEST_F(Renova, TheWindowNamesNoNewVersionBeforeAListWasRead)
{
    const TfrmPrincipal frm(PastaDePrograma("principal/titulo"));
    for (const QLabel *l : {frm.pnlTitulo, frm.lbVersaoAtual, frm.lbVersaoNova})
        EXPECT_FALSE(l->text().contains(QStringLiteral("NOVA VERSÃO"))) << Q(l->text());
    EXPECT_EQ(frm.lbVersaoAtual->text(), QStringLiteral("VERSÃO ATUAL: VERIFICANDO"));
    EXPECT_EQ(frm.lbVersaoNova->text(), QStringLiteral("VERSÃO NOVA: VERIFICANDO"));
    // isHidden is asked instead of isVisible, which would be false for each child of a window not
    // yet shown.
    for (const QPushButton *b : {frm.btHistorico, frm.btAtuNow, frm.btAtuLater, frm.btIgVersao})
        EXPECT_TRUE(b->isHidden()) << Q(b->text());
}

// A list naming a package the updater refuses was offered as "VERSÃO NOVA:
// side/VNFISC_" and failed only at ATUALIZAR. It offers nothing now: one
// message names the entry, the updater ends, the list is forgotten (the next
// start says so again) and the installation refuses it on its own too.
TEST_F(Renova, AListNamingARefusedPackageOffersNothingAndSaysWhichEntry)
{
    // In turn: a path instead of a bare name, a character that is not allowed, and a name whose
    // time stamp has 4 digits instead of 12.
    const struct {
        const char *pacote;
        const char *motivo;
    } casos[] = {
        {"../../outside/VNFISC_NF202612161030.7z", "Nome de pacote recusado: ../../outside/VNFISC_NF202612161030.7z"},
        {"VNFISC_NF2026&1.7z", "Nome de pacote recusado: VNFISC_NF2026&1.7z"},
        {"VNFISC_NF2026.7z", "O pacote VNFISC_NF2026.7z não traz a versão no nome (AAAAMMDDHHMM)"},
    };
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.pacote);
        s.Limpa();
        const QString pasta = PastaDePrograma(QStringLiteral("principal/recusada%1").arg(n++));
        ProgramaAntigo(pasta + "/vnFiscor", "atual");
        s.PublicaAssinado(kLista, ListaZip(Lista({c.pacote}), Quando(16)));
        const QString caixa
            = "LISTA DE VERSÕES RECUSADA\r" + QString::fromUtf8(c.motivo) + "\rNada foi instalado; avise o suporte.";
        // The second start shows that the refusal deleted LISTA.ZIP: the same list is fetched
        // again and gives the same box.
        for (int vez = 0; vez < 2; ++vez) {
            const int antes = encerrou.Calls();
            ScriptedBoxes boxes;
            boxes.Expect(caixa, ApplicationTitle());
            auto frm = Inicia(pasta);
            EXPECT_FALSE(frm->atualizado);
            EXPECT_EQ(frm->lbVersaoNova->text(), QStringLiteral("VERSÃO NOVA: NENHUMA"));
            EXPECT_EQ(Log(*frm).last(), "LISTA DE VERSOES RECUSADA");
            EXPECT_EQ(encerrou.Calls(), antes + 1);
            EXPECT_FALSE(QFile::exists(pasta + "/LISTA.ZIP"));
        }
        EXPECT_EQ(s.Caminhos(), std::vector<std::string>({kLista + ".sig", kLista, kLista + ".sig", kLista}));

        const auto retrato = Retrato(pasta);
        // The installation must refuse the entry by itself, with the same reason and without
        // touching the folder.
        TAtualizacao a(pasta, "FISC_NF", LerAjustesRenova(pasta), TArquivador(LocalizaArquivador()),
                       [](const QString &) {});
        try {
            a.AtualizaProduto();
            ADD_FAILURE() << "installed";
        } catch (const ERenova &e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.motivo));
        }
        EXPECT_EQ(Retrato(pasta), retrato);
        EXPECT_EQ(Le(pasta + "/vnFiscor"), "atual");
    }
}

// Each box of the updater as it comes up over its window, in a picture
// (looked at): its text in Portuguese, no version line behind it empty, and
// none of the offer's buttons behind a box that offers nothing. On the demo
// folder, without vnFiscor, "VERSÃO ATUAL:" was empty; the buttons of the
// offer showed behind "NENHUMA VERSÃO NOVA".
TEST_F(Renova, EachBoxComesUpOverVersionLinesThatSaySomethingAndNoOffer)
{
    const QString fotos = QFileInfo(vnftest::TestTmp()).path() + "/";
    const QByteArray novo = Compacta({{"vnFiscor", {"nova", {}, true}}});
    const struct {
        const char *nome;
        std::function<void(const QString &pasta)> prepara;
        QString caixa;
        QString atual, nova; // the version lines while it is up
        QString titulo = QStringLiteral("PROGRAMA: VERIFICANDO VERSÃO");
    } casos[] = {
        {"nenhuma_versao_nova",
         [this](const QString &pasta) {
             // The demo's folder: no program file, the version in vnRenova.ini.
             GravaVersaoInstalada(pasta, "202612161030");
             s.PublicaAssinado(kLista, ListaZip(Lista({"VNFISC_NF202612150000.7z"}), Quando(16)));
         },
         "NENHUMA VERSÃO NOVA\rA versão mais recente da lista (202612150000) não é mais nova que a instalada "
         "(202612161030)",
         "VERSÃO ATUAL: 202612161030", "VERSÃO NOVA: NENHUMA"},
        {"lista_recusada",
         [this](const QString &pasta) {
             ProgramaAntigo(pasta + "/vnFiscor", "atual");
             s.PublicaAssinado(kLista, ListaZip(Lista({"../../outside/VNFISC_NF202612161030.7z"}), Quando(16)));
         },
         "LISTA DE VERSÕES RECUSADA\rNome de pacote recusado: ../../outside/VNFISC_NF202612161030.7z\rNada foi "
         "instalado; avise o suporte.",
         "VERSÃO ATUAL: 202503040506", "VERSÃO NOVA: NENHUMA"},
        {"sem_servidor",
         [](const QString &pasta) {
             // No server and no program file: the installed version cannot be found, and the list
             // fails before the new version's line is filled, so it still reads VERIFICANDO.
             Grava(pasta + "/vnRenova.ini", "[ATUALIZACAO]\r\nServidor=\r\n");
         },
         "Erro ao Conectar no Servidor\rServidor de atualização não configurado (chave Servidor da seção ATUALIZACAO "
         "de vnRenova.ini)",
         "VERSÃO ATUAL: NÃO IDENTIFICADA", "VERSÃO NOVA: VERIFICANDO"},
        {"atualizado",
         [&](const QString &pasta) {
             ProgramaAntigo(pasta + "/vnFiscor", "atual");
             s.PublicaAssinado(kLista, ListaZip(Lista({ComSha256("VNFISC_NF202612161030.7z", novo)}), Quando(16)));
             s.PublicaAssinado(kPacote, novo);
         },
         kSucesso, "VERSÃO ATUAL: 202612161030", "VERSÃO NOVA: NENHUMA", "FISC_NF.: PROGRAMA ATUALIZADO"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        s.Limpa();
        const QString pasta = PastaDePrograma(QStringLiteral("principal/caixa-") + c.nome);
        c.prepara(pasta);
        // Built step by step instead of with Inicia, because a box can come up inside FormShow and
        // the callback needs frm by then.
        auto frm = std::make_unique<TfrmPrincipal>(pasta);
        frm->sistema = "FISC_NF";
        frm->show();
        bool visto = false;
        ScriptedBoxes boxes;
        // The callback runs while the box is up; visto proves that it ran, as its checks would
        // otherwise be skipped unnoticed.
        boxes.ExpectShown(c.caixa, ApplicationTitle(), fotos + "vnRenova_" + c.nome + ".png", [&] {
            visto = true;
            EXPECT_TRUE(frm->isVisible());
            EXPECT_EQ(frm->lbVersaoAtual->text(), c.atual);
            EXPECT_EQ(frm->lbVersaoNova->text(), c.nova);
            EXPECT_EQ(frm->pnlTitulo->text(), c.titulo);
            for (const QPushButton *b : {frm->btHistorico, frm->btAtuNow, frm->btAtuLater, frm->btIgVersao})
                EXPECT_FALSE(b->isVisible()) << Q(b->text());
        });
        frm->FormShow();
        // Only this case gets as far as an offer; its box appears after the click.
        if (QString(c.nome) == "atualizado") {
            ASSERT_TRUE(frm->atualizado);
            EXPECT_TRUE(frm->btAtuNow->isVisible());
            frm->btAtuNow->click();
        }
        EXPECT_TRUE(visto);
        EXPECT_EQ(boxes.ButtonTexts(), QStringList({"OK"}));
    }

    // Without 7-Zip the box comes before the window, over nothing.
    const QString pasta = PastaDePrograma("principal/caixa-sem7z");
    const QByteArray path = qgetenv("PATH");
    // Leaves only a folder without 7-Zip in the search path, so LocalizaArquivador finds nothing;
    // the old value is put back below for the tests that follow.
    qputenv("PATH", pasta.toUtf8());
    {
        ScriptedBoxes boxes;
        boxes.ExpectShown("7ZIP NÃO ENCONTRADO - CONTACTE O SUPORTE", ApplicationTitle(), fotos + "vnRenova_sem7z.png");
        // FormCreate raises the box inside the constructor, before the window could be shown.
        TfrmPrincipal frm(pasta);
        EXPECT_EQ(boxes.ButtonTexts(), QStringList({"OK"}));
    }
    qputenv("PATH", path);
}

// A list that fails its download: the message, the updater ends, nothing changed.
TEST_F(Renova, AListThatFailsItsDownloadIsNotTakenOver)
{
    const QString pasta = PastaDePrograma("principal/lista");
    // Leaves a kept list in the folder, which the failed downloads must not change.
    PrimeiraVez(pasta)->btIgVersao->click();

    const QString nova
        = "Erro ao Conectar no Servidor\rAssinatura inválida do arquivo FISC_NF.zip: o arquivo não foi aceito";
    // Replaces the list but not its signature, which still belongs to the first list, so the check
    // fails instead of giving a 404.
    s.Publica(kLista, ListaZip(Lista({"VNFISC_NF202612300000.7z"}), Quando(20)));
    auto antes = Retrato(pasta);
    {
        ScriptedBoxes boxes;
        boxes.Expect(nova, ApplicationTitle());
        auto frm = Inicia(pasta);
        EXPECT_FALSE(frm->atualizado);
    }
    EXPECT_EQ(Retrato(pasta), antes);

    // An untrusted server: the CA setting names a CA that did not sign its certificate.
    s.PublicaAssinado(kLista, ListaZip(Lista({"VNFISC_NF202612300000.7z"}), Quando(20)));
    // Same server and public key, but another CA: the connection fails before a signature is asked
    // for.
    Grava(pasta + "/vnRenova.ini",
          QStringLiteral("[ATUALIZACAO]\r\nServidor=%1\r\nArquivoCA=%2\r\nChavePublica=%3\r\n")
              .arg(s.Base(), s.OutraCa(), s.ChavePublica())
              .toUtf8());
    antes = Retrato(pasta);
    TBoxScript boxes;
    auto frm = Inicia(pasta);
    ASSERT_EQ(boxes.Log().size(), 1);
    // Portuguese first, curl's text as the second line.
    EXPECT_TRUE(boxes.Log()[0].startsWith(ApplicationTitle() + " | Erro ao Conectar no Servidor\rErro ao baixar "))
        << Q(boxes.Log()[0]);
    EXPECT_TRUE(boxes.Log()[0].contains(": certificado do servidor não confiável: a verificação TLS do servidor "
                                        "falhou. Autoridades certificadoras aceitas: "))
        << Q(boxes.Log()[0]);
    EXPECT_TRUE(boxes.Log()[0].contains(")\r\nSSL certificate problem: ")) << Q(boxes.Log()[0]);
    EXPECT_TRUE(boxes.Log()[0].contains(s.OutraCa())) << Q(boxes.Log()[0]);
    EXPECT_FALSE(frm->atualizado);
    // One for each of the two failed starts; the first run ended by the user's choice.
    EXPECT_EQ(encerrou.Calls(), 2);
    EXPECT_EQ(Retrato(pasta), antes);
}

TEST_F(Renova, WithoutTheArchiverTheUpdaterEndsWithItsMessage)
{
    const QString pasta = PastaDePrograma("principal/sem7z");
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", pasta.toUtf8());
    {
        ScriptedBoxes boxes;
        boxes.Expect("7ZIP NÃO ENCONTRADO - CONTACTE O SUPORTE", ApplicationTitle());
        TfrmPrincipal frm(pasta);
        EXPECT_EQ(encerrou.Calls(), 1);
        frm.sistema = "FISC_NF";
        // Returns at once because encerrado_ is set; the empty list of requests below confirms it.
        frm.FormShow();
    }
    qputenv("PATH", path);
    EXPECT_TRUE(s.Caminhos().empty());
}

TEST_F(Renova, AnUnknownCodeEndsSilently)
{
    const QString pasta = PastaDePrograma("principal/desconhecido");
    const auto antes = Retrato(pasta);
    ScriptedBoxes nenhuma;
    // The code is not a known product, so FormShow ends before it reads the settings or asks the
    // server; no box is scripted.
    auto frm = Inicia(pasta, "-OUTRO_PROGRAMA");
    EXPECT_EQ(encerrou.Calls(), 1);
    EXPECT_TRUE(s.Caminhos().empty());
    EXPECT_EQ(Retrato(pasta), antes);
}

} // namespace
