#include "issuing/nfe_entry/nfe_save_lock.h"

#include "data/schema/schema_test_support.h"
#include "fiscal/core/ini_file.h"
#include "issuing/builder/number_reservation.h"
#include "issuing/nfe_entry/nfe_save.h"
#include "platform/db/z_connection.h"
#include "testing/firebird_server.h"
#include "testing/qstring_printer.h"
#include "testing/temp_dir.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>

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

const std::vector<TColunaNFe> kColunas = {{QStringLiteral("CODIGO"), QStringLiteral("00007")}};

// A reservation with no note stored: the number after SEQNFE.
std::optional<QString> Seguinte(int64_t seqNFe)
{
    return QStringLiteral("%1").arg(seqNFe + 1, 6, 10, QChar(u'0'));
}

// The numbering of the save: under the settings file's lock, the number
// reserved in the database with the header inserted.
TNumeracao NumeraNoBanco(const QString &ini, TZConnection &con, QString &erro)
{
    return fNumeraNovaNota(ini, [&](int64_t seq) {
        return ReservaNumeroNFe(
            con, seq, [&](const QString &nr, QString &e) { return fInsereCabecalhoNFe(con, nr, kColunas, e); }, erro);
    });
}

TZConnection &Conecta(TZConnection &con, int porta, const QString &senha, const QString &banco)
{
    con.HostName = QStringLiteral("127.0.0.1");
    con.Port = porta;
    con.Password = senha;
    con.Database = banco;
    con.Connect();
    return con;
}

// The copy that the kill test runs (VNF_NFE_FILHO set): it numbers a note
// on the server's database, says the number once its header is stored and
// waits there (its header and number committed), before the SEQNFE write,
// to be killed.
void CopiaQueMorre()
{
    TZConnection con;
    Conecta(con, qEnvironmentVariableIntValue("VNF_NFE_PORTA"), qEnvironmentVariable("VNF_NFE_SENHA"),
            qEnvironmentVariable("VNF_NFE_BANCO"));
    QString erro;
    fNumeraNovaNota(qEnvironmentVariable("VNF_NFE_FILHO"), [&](int64_t seq) {
        const std::optional<QString> nr = ReservaNumeroNFe(
            con, seq, [&](const QString &n, QString &e) { return fInsereCabecalhoNFe(con, n, kColunas, e); }, erro);
        if (!nr)
            std::printf("ERRO %s\n", qPrintable(erro));
        else
            std::printf("GRAVADA %s\n", qPrintable(*nr));
        std::fflush(stdout);
        for (;;)
            ::pause();
        return nr;
    });
}

// A computer of the two-computer test (VNF_NFE_COMPUTADOR set): its own
// settings file, the shop's server; once both are connected ("PRONTO") and
// told to go, it saves its notes as fast as it can, one line each: "NR
// <number>" or "RECUSADA <message>".
void ComputadorQueSalva()
{
    TZConnection con;
    Conecta(con, qEnvironmentVariableIntValue("VNF_NFE_PORTA"), qEnvironmentVariable("VNF_NFE_SENHA"),
            qEnvironmentVariable("VNF_NFE_BANCO"));
    const QString ini = qEnvironmentVariable("VNF_NFE_COMPUTADOR");
    std::printf("PRONTO\n");
    std::fflush(stdout);
    char vai[8];
    if (!std::fgets(vai, sizeof vai, stdin))
        return;
    for (int i = 0; i < qEnvironmentVariableIntValue("VNF_NFE_NOTAS"); ++i) {
        while (!fTomaEmUso(ini)) {
        }
        QString erro;
        const TNumeracao r = NumeraNoBanco(ini, con, erro);
        pLiberaEmUso(ini);
        if (r.resultado == TNumeracao::Numerada)
            std::printf("NR %s\n", qPrintable(r.numero));
        else
            std::printf("RECUSADA %s\n", qPrintable(erro.replace(u'\n', u' ').replace(u'\r', u' ')));
        std::fflush(stdout);
    }
}

}  // namespace

TEST(NFeSaveLock, NextNumberAndTheLock)
{
    const QString ini = Ini(QStringLiteral("nfe_lock/exemplo"), QStringLiteral("SEQNFE=000041\r\n"));
    EXPECT_FALSE(fEmUso(ini));
    EXPECT_TRUE(fTomaEmUso(ini));
    EXPECT_FALSE(fTomaEmUso(ini));   // taken
    int64_t visto = -1;
    const TNumeracao r = fNumeraNovaNota(ini, [&](int64_t seq) {
        visto = seq;
        return Seguinte(seq);
    });
    EXPECT_EQ(r.resultado, TNumeracao::Numerada);
    EXPECT_EQ(r.numero, "000042");
    EXPECT_EQ(visto, 41);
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
        bool reservado;       // the database stored the header
        decltype(TNumeracao::resultado) resultado;
        const char *depois;
    };
    const Caso casos[] = {
        {"41", true, TNumeracao::Numerada, "000042"},
        {"  ", true, TNumeracao::SemSequencia, "  "},
        {nullptr, true, TNumeracao::SemSequencia, nullptr},
        {"ABC", true, TNumeracao::SemSequencia, "ABC"},
        {"000041", false, TNumeracao::Recusada, "000041"},   // header refused: not advanced
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.seqnfe ? c.seqnfe : "(none)");
        const QString ini = Ini(QStringLiteral("nfe_lock/seq"), QString());
        if (c.seqnfe)
            pGravaSequencia(ini, {QString::fromLatin1(c.seqnfe), true});
        bool chamado = false;
        const TNumeracao r = fNumeraNovaNota(ini, [&](int64_t seq) -> std::optional<QString> {
            chamado = true;
            return c.reservado ? Seguinte(seq) : std::nullopt;
        });
        EXPECT_EQ(r.resultado, c.resultado);
        EXPECT_EQ(chamado, c.resultado != TNumeracao::SemSequencia);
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
                    saida += fNumeraNovaNota(ini, Seguinte).numero.toLatin1() + ' ';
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
    Conecta(con, fb.Port(), fb.Password(), banco);
    QString erro;
    const TNumeracao r = NumeraNoBanco(ini, con, erro);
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

// Guards the numbers between computers: each locked only its own settings
// file, so two computers saving at once both took the highest stored number
// plus one, and the unique key refused 23 of 50 saves. Two processes, each
// with its own settings file, save 25 notes each at once on one server: 50
// numbers, each once, and no refusal.
TEST(NFeSaveLock, TwoComputersSavingAtOnceOnOneServerGetFiftyNumbersWithoutARefusal)
{
    if (qEnvironmentVariableIsSet("VNF_NFE_COMPUTADOR")) {
        ComputadorQueSalva();
        return;
    }
    constexpr int kNotas = 25;
    vnftest::FirebirdServer fb(QStringLiteral("nfe_dois_fb"));
    ASSERT_TRUE(fb.Running()) << Q(fb.Diagnostics());
    const QString banco = fb.Path(QStringLiteral("NFCE.FDB"));
    ASSERT_TRUE(QFile::copy(SchemaDatabaseTemplate(), banco));
    QFile::setPermissions(banco, QFile::ReadOwner | QFile::WriteOwner);

    const QString teste = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<QProcess> computadores[2];
    QByteArray saidas[2];
    for (int c = 0; c < 2; ++c) {
        auto &p = computadores[c];
        p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VNF_NFE_COMPUTADOR"),
                   Ini(QStringLiteral("nfe_lock/computador%1").arg(c), QStringLiteral("SEQNFE=000000\r\nEMUSO=0\r\n")));
        env.insert(QStringLiteral("VNF_NFE_PORTA"), QString::number(fb.Port()));
        env.insert(QStringLiteral("VNF_NFE_SENHA"), fb.Password());
        env.insert(QStringLiteral("VNF_NFE_BANCO"), banco);
        env.insert(QStringLiteral("VNF_NFE_NOTAS"), QString::number(kNotas));
        p->setProcessEnvironment(env);
        p->start(QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string()),
                 {QStringLiteral("--gtest_filter=NFeSaveLock.") + teste});
        ASSERT_TRUE(p->waitForStarted(10000));
    }
    // Both connected, then both go at once.
    for (int c = 0; c < 2; ++c) {
        while (!saidas[c].contains("PRONTO\n") && computadores[c]->waitForReadyRead(60000))
            saidas[c] += computadores[c]->readAllStandardOutput();
        ASSERT_TRUE(saidas[c].contains("PRONTO\n")) << saidas[c].constData();
    }
    for (auto &p : computadores) {
        p->write("VAI\n");
        ASSERT_TRUE(p->waitForBytesWritten(10000));
    }
    std::set<QString> numeros;
    int gravadas = 0;
    for (int c = 0; c < 2; ++c) {
        ASSERT_TRUE(computadores[c]->waitForFinished(180000));
        saidas[c] += computadores[c]->readAllStandardOutput();
        EXPECT_FALSE(saidas[c].contains("RECUSADA")) << saidas[c].constData();
        for (const QString &linha : QString::fromLatin1(saidas[c]).split(u'\n'))
            if (linha.startsWith(QStringLiteral("NR "))) {
                numeros.insert(linha.mid(3).trimmed());
                ++gravadas;
            }
    }
    EXPECT_EQ(gravadas, 2 * kNotas);
    EXPECT_EQ(int(numeros.size()), 2 * kNotas);
    EXPECT_EQ(*numeros.begin(), "000001");
    EXPECT_EQ(*numeros.rbegin(), "000050");
    // isql: fifty rows, fifty numbers.
    const QString linhas = fb.Isql(QStringLiteral("NFCE.FDB"),
                                   QStringLiteral("select count(*), count(distinct NR_NF) from ARQ_SAI;"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\b50\\s+50\\b")).match(linhas).hasMatch()) << Q(linhas);
}
