#include "issuing/nfe_entry/nfe_save_lock.h"

#include "fiscal/core/ini_file.h"
#include "testing/qstring_printer.h"
#include "testing/temp_dir.h"

#include <QFile>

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

}  // namespace

TEST(NFeSaveLock, NextNumberAndTheLock)
{
    const QString ini = Ini(QStringLiteral("nfe_lock/exemplo"), QStringLiteral("SEQNFE=000041\r\n"));
    EXPECT_FALSE(fEmUso(ini));
    EXPECT_TRUE(fTomaEmUso(ini));
    EXPECT_FALSE(fTomaEmUso(ini));   // taken
    QString visto;
    const TNumeracao r = fNumeraNovaNota(ini, [&](const QString &nr) {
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
        const TNumeracao r = fNumeraNovaNota(ini, [&](const QString &) { return c.cabecalho; });
        EXPECT_EQ(r.resultado, c.resultado);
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
                    saida += fNumeraNovaNota(ini, [](const QString &) { return true; }).numero.toLatin1() + ' ';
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
