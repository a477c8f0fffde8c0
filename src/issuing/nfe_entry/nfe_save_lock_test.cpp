#include "issuing/nfe_entry/nfe_save_lock.h"

#include "data/schema/schema_test_support.h"
#include "fiscal/core/ini_file.h"
#include "issuing/nfe_entry/nfe_save.h"
#include "platform/db/z_connection.h"
#include "testing/firebird_server.h"
#include "testing/qstring_printer.h"
#include "testing/temp_dir.h"

#include <QFile>
#include <QProcess>

#include <csignal>
#include <cstdio>
#include <filesystem>

#include <set>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

QString Ini(const QString &pasta, const QString &nf)
{
    const QString ini = vnftest::TempDir(pasta) + QStringLiteral("/vnFiscor.ini");
    QFile f(ini);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("[Geral]\r\nIdToken=000001\r\n[NF]\r\n" + nf).toUtf8());
    return ini;
}

QString Chave(const QString &ini, const char *chave)
{
    return TMemIniFile(ini).ReadString(kSecaoNF, QLatin1String(chave), QStringLiteral("(ausente)"));
}

std::optional<int64_t> NenhumaGravada()
{
    return 0;
}

const std::vector<TColunaNFe> kColunas = {{QStringLiteral("CODIGO"), QStringLiteral("00007")}};

// The copy that the kill test runs (VNF_NFE_FILHO set): it numbers a note
// on the server's database, says the number once its header is stored and
// waits there, before the SEQNFE write, to be killed.
void CopiaQueMorre()
{
    TZConnection con;
    con.HostName = QStringLiteral("127.0.0.1");
    con.Port = qEnvironmentVariableIntValue("VNF_NFE_PORTA");
    con.Password = qEnvironmentVariable("VNF_NFE_SENHA");
    con.Database = qEnvironmentVariable("VNF_NFE_BANCO");
    con.Connect();
    QString erro;
    fNumeraNovaNota(
        qEnvironmentVariable("VNF_NFE_FILHO"), [&] { return fUltimaNFeGravada(con, erro); },
        [&](const QString &nr) {
            if (!fInsereCabecalhoNFe(con, nr, kColunas, erro))
                std::printf("ERRO %s\n", qPrintable(erro));
            else
                std::printf("GRAVADA %s\n", qPrintable(nr));
            std::fflush(stdout);
            for (;;)
                ::pause();
            return true;
        });
}

}  // namespace

TEST(NFeSaveLock, NextNumberAndTheLock)
{
    const QString ini = Ini(QStringLiteral("nfe_lock/exemplo"), QStringLiteral("SEQNFE=000041\r\n"));
    EXPECT_FALSE(fEmUso(ini));
    EXPECT_TRUE(fTomaEmUso(ini));
    EXPECT_FALSE(fTomaEmUso(ini));   // taken
    QString visto;
    const TNumeracao r = fNumeraNovaNota(ini, NenhumaGravada, [&](const QString &nr) {
        visto = nr;
        return true;
    });
    EXPECT_EQ(r.resultado, TNumeracao::Numerada);
    EXPECT_EQ(r.numero, "000042");
    EXPECT_EQ(visto, "000042");
    EXPECT_EQ(Chave(ini, "SEQNFE"), "000042");
    pLiberaEmUso(ini);
    EXPECT_FALSE(fEmUso(ini));
    pForcaEmUso(ini);
    EXPECT_TRUE(fEmUso(ini));
    EXPECT_EQ(Chave(ini, "IdToken").isEmpty(), false);
    EXPECT_EQ(TMemIniFile(ini).ReadString("Geral", "IdToken", ""), "000001");   // other keys kept
}

TEST(NFeSaveLock, SequenceTypedOnThePanelAndItsFailures)
{
    struct Caso {
        const char *seqnfe;   // null: no key
        bool cabecalho;
        decltype(TNumeracao::resultado) resultado;
        const char *depois;
        int64_t gravada = 0;   // the last stored number; -1: its query fails
        const char *numero = nullptr;
    };
    const Caso casos[] = {
        {"41", true, TNumeracao::Numerada, "000042"},
        {"  ", true, TNumeracao::SemSequencia, "  "},
        {nullptr, true, TNumeracao::SemSequencia, nullptr},
        {"ABC", true, TNumeracao::SemSequencia, "ABC"},
        {"000041", false, TNumeracao::Recusada, "000041"},   // header refused: not advanced
        // A note stored past SEQNFE (a copy ended before writing it): the next after the stored one.
        {"000041", true, TNumeracao::Numerada, "000046", 45, "000046"},
        {"000041", true, TNumeracao::Numerada, "000042", 41, "000042"},
        {"000041", true, TNumeracao::Numerada, "000042", 7, "000042"},   // SEQNFE set ahead on the panel
        {"000041", true, TNumeracao::Recusada, "000041", -1},            // stored numbers unknown: no number
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.seqnfe ? c.seqnfe : "(none)");
        const QString ini = Ini(QStringLiteral("nfe_lock/seq"), QString());
        if (c.seqnfe)
            pGravaSequencia(ini, {QString::fromLatin1(c.seqnfe), true});
        bool chamado = false;
        const TNumeracao r = fNumeraNovaNota(
            ini, [&]() -> std::optional<int64_t> { return c.gravada < 0 ? std::nullopt : std::optional(c.gravada); },
            [&](const QString &) { return chamado = true, c.cabecalho; });
        EXPECT_EQ(r.resultado, c.resultado);
        if (c.numero) {
            EXPECT_EQ(r.numero, QString::fromLatin1(c.numero));
        }
        EXPECT_EQ(chamado, c.resultado == TNumeracao::Numerada || !c.cabecalho);
        EXPECT_EQ(TMemIniFile(ini).ReadString(kSecaoNF, "SEQNFE", "(none)").trimmed(),
                  QString::fromLatin1(c.depois ? c.depois : "(none)").trimmed());
    }
    const QString ini = Ini(QStringLiteral("nfe_lock/painel"), QString());
    pGravaSequencia(ini, {QStringLiteral("41"), true});
    const TSequenciaNFe s = fLeSequencia(ini);
    EXPECT_EQ(s.seqNFe, "41");
    EXPECT_TRUE(s.validaEstoque);
}

// Guards the lock between copies: two processes saving at once on one
// settings file never hold EMUSO together and never take one number twice.
TEST(NFeSaveLock, TwoProcessesSavingAtOnceGetTwoNumbers)
{
    constexpr int kProcessos = 2;
    constexpr int kNotas = 60;
    const QString ini = Ini(QStringLiteral("nfe_lock/dois"), QStringLiteral("SEQNFE=000000\r\nEMUSO=0\r\n"));
    const QByteArray dentro = QFile::encodeName(ini + QStringLiteral(".dentro"));
    int pipes[kProcessos][2];
    for (auto &p : pipes) {
        ASSERT_EQ(::pipe(p), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            QByteArray saida;
            try {
                for (int i = 0; i < kNotas; ++i) {
                    while (!fTomaEmUso(ini)) {
                    }
                    // Nobody else may be here while this copy holds EMUSO.
                    const int fd = ::open(dentro.constData(), O_CREAT | O_EXCL | O_WRONLY, 0600);
                    if (fd < 0)
                        saida += "JUNTOS ";
                    else
                        ::close(fd);
                    saida += fNumeraNovaNota(ini, NenhumaGravada, [](const QString &) { return true; }).numero.toLatin1() + ' ';
                    ::unlink(dentro.constData());
                    pLiberaEmUso(ini);
                }
            } catch (const std::exception &e) {
                saida += e.what();
            }
            (void)!::write(p[1], saida.constData(), saida.size());
            ::_exit(0);
        }
        ::close(p[1]);
    }
    std::set<QString> numeros;
    for (auto &p : pipes) {
        QByteArray lido;
        char buf[512];
        for (ssize_t n; (n = ::read(p[0], buf, sizeof buf)) > 0;)
            lido.append(buf, n);
        ::close(p[0]);
        EXPECT_FALSE(lido.contains("JUNTOS")) << lido.constData();
        for (const QString &nr : QString::fromLatin1(lido).split(u' ', Qt::SkipEmptyParts))
            numeros.insert(nr);
    }
    while (::wait(nullptr) > 0) {
    }
    EXPECT_EQ(int(numeros.size()), kProcessos * kNotas);
    EXPECT_EQ(*numeros.begin(), "000001");
    EXPECT_EQ(*numeros.rbegin(), QStringLiteral("%1").arg(kProcessos * kNotas, 6, 10, QChar(u'0')));
    EXPECT_EQ(Chave(ini, "SEQNFE"), *numeros.rbegin());
    EXPECT_FALSE(fEmUso(ini));
}

// Guards the number against a copy ended between its header insert and the
// SEQNFE write (SEQNFE left behind): the next note takes the number after
// the stored one, and the database refuses a second row of a number. The
// test runs itself again as that copy, on a Firebird server both reach.
TEST(NFeSaveLock, ACopyKilledBetweenItsInsertAndTheSequenceWriteLeavesTheNextNoteAnotherNumber)
{
    if (qEnvironmentVariableIsSet("VNF_NFE_FILHO")) {
        CopiaQueMorre();
        return;
    }
    vnftest::FirebirdServer fb(QStringLiteral("nfe_lock_fb"));
    ASSERT_TRUE(fb.Running()) << Q(fb.Diagnostics());
    const QString banco = fb.Path(QStringLiteral("NFCE.FDB"));
    ASSERT_TRUE(QFile::copy(SchemaDatabaseTemplate(), banco));
    QFile::setPermissions(banco, QFile::ReadOwner | QFile::WriteOwner);
    const QString ini = Ini(QStringLiteral("nfe_lock/morta"), QStringLiteral("SEQNFE=000041\r\n"));

    QProcess copia;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VNF_NFE_FILHO"), ini);
    env.insert(QStringLiteral("VNF_NFE_PORTA"), QString::number(fb.Port()));
    env.insert(QStringLiteral("VNF_NFE_SENHA"), fb.Password());
    env.insert(QStringLiteral("VNF_NFE_BANCO"), banco);
    copia.setProcessEnvironment(env);
    const QString teste = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
    copia.start(QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string()),
                {QStringLiteral("--gtest_filter=NFeSaveLock.") + teste});
    ASSERT_TRUE(copia.waitForStarted(10000));
    QByteArray saida;
    const auto disse = [&] {
        for (const char *marca : {"GRAVADA ", "ERRO "}) {
            const qsizetype i = saida.indexOf(marca);
            if (i >= 0 && saida.indexOf('\n', i) > 0)
                return true;
        }
        return false;
    };
    while (!disse() && copia.waitForReadyRead(60000))
        saida += copia.readAllStandardOutput();
    const int linha = saida.indexOf("GRAVADA ");
    ASSERT_GE(linha, 0) << saida.constData();
    const QString primeira = QString::fromLatin1(saida.mid(linha + 8, 6));
    EXPECT_EQ(primeira, "000042");
    ::kill(pid_t(copia.processId()), SIGKILL);
    ASSERT_TRUE(copia.waitForFinished(10000));
    EXPECT_EQ(copia.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(Chave(ini, "SEQNFE"), "000041");   // killed before the write

    TZConnection con;
    con.HostName = QStringLiteral("127.0.0.1");
    con.Port = fb.Port();
    con.Password = fb.Password();
    con.Database = banco;
    con.Connect();
    QString erro;
    const TNumeracao r = fNumeraNovaNota(
        ini, [&] { return fUltimaNFeGravada(con, erro); },
        [&](const QString &nr) { return fInsereCabecalhoNFe(con, nr, kColunas, erro); });
    EXPECT_EQ(r.resultado, TNumeracao::Numerada) << Q(erro);
    EXPECT_EQ(r.numero, "000043");
    EXPECT_EQ(Chave(ini, "SEQNFE"), "000043");
    // The database itself refuses a second row of a stored number.
    EXPECT_FALSE(fInsereCabecalhoNFe(con, primeira, kColunas, erro));
    con.Disconnect();
    const QString linhas = fb.Isql(QStringLiteral("NFCE.FDB"), QStringLiteral("select NR_NF from ARQ_SAI order by NR_NF;"));
    EXPECT_EQ(linhas.count(QStringLiteral("000042")), 1) << Q(linhas);
    EXPECT_EQ(linhas.count(QStringLiteral("000043")), 1) << Q(linhas);
}
