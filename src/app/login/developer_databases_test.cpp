/*
 * Checks the parsing of database lines and the work on real files. The first test runs a table of
 * lines through ExtraiBancoDesenv. The second works in a temporary directory: it writes a list and
 * reads it back, then stores a database in a settings file and compares that file byte for byte,
 * and its permissions.
 */
#include "app/login/developer_databases.h"

#include "fiscal/core/cp1252.h"
#include "testing/qstring_printer.h"
#include "testing/test_paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(DeveloperDatabases, LinesGiveHostAndPath)
{
    struct Case {
        const char *line, *host, *path;
    };
    const Case cases[] = {
        {"TESTE: {LOCALHOST;C:\\BD\\NFCE.FDB}", "LOCALHOST", "C:\\BD\\NFCE.FDB"},
        {"DOIS: {a;servidor/3051;/srv/bd/nfce.fdb}", "servidor/3051", "/srv/bd/nfce.fdb"},
        // Without a label the drive letter's colon is the first one.
        {"{LOCALHOST;C:\\BD\\NFCE.FDB}", "", "\\BD\\NFCE.FDB"},
        {"SEM HOST: {/srv/nfce.fdb}", "", "/srv/nfce.fdb"},
        // No colon: the whole line except its last character.
        {"servidor;/srv/nfce.fdbX", "servidor", "/srv/nfce.fdb"},
        {"X:", "", ""},
    };
    for (const Case &c : cases) {
        const TBancoDesenv b = ExtraiBancoDesenv(QString::fromUtf8(c.line));
        EXPECT_EQ(b.Host, QString::fromUtf8(c.host)) << c.line;
        EXPECT_EQ(b.Caminho, QString::fromUtf8(c.path)) << c.line;
    }
}

TEST(DeveloperDatabases, TheListSkipsBlankLinesAndWritingKeepsTheRest)
{
    QDir().mkpath(vnftest::TestTmp());
    QTemporaryDir dir(vnftest::TestTmp() + "/bancos-XXXXXX");
    const QString list = dir.filePath("lista.txt");
    {
        QFile f(list);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // In Windows-1252 the accented letters are single bytes, and there is no byte-order mark,
        // so the list goes through FromCp1252. Blank lines must go, but the spaces around the
        // TESTE line must stay.
        f.write(ToCp1252(QStringLiteral("PRODUÇÃO: {srv;/bd/a.fdb}\r\n   \r\n\r\n  TESTE: {;/bd/b.fdb} \n")));
    }
    EXPECT_EQ(Q(LerBancosDesenv(list)),
              Q(QStringList({QStringLiteral("PRODUÇÃO: {srv;/bd/a.fdb}"), QStringLiteral("  TESTE: {;/bd/b.fdb} ")})));
    EXPECT_THROW(LerBancosDesenv(dir.filePath("nada.txt")), std::runtime_error);

    const QString ini = dir.filePath("vnfiscor.ini");
    const QByteArray other("[PARAM_IMPRES]\nIMPRESSORA = Caixa\n");
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The SenhaFDB line must survive, camFDB is replaced where it stands and HostFDB is added
        // at the section's end. The LF lines of the other section keep their endings.
        f.write(other + "[PARAM_CONEXBD]\r\nSenhaFDB=PROT1:x\r\ncamFDB=velho\r\n");
    }
    GravarBancoDesenv(ini, {QStringLiteral("srv"), QStringLiteral("/bd/a.fdb")});
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), other + "[PARAM_CONEXBD]\r\nSenhaFDB=PROT1:x\r\ncamFDB=/bd/a.fdb\r\nHostFDB=srv\r\n");
    // Shows the effect of SetOwnerOnly on a file that was created above with default permissions.
    EXPECT_EQ(QFile::permissions(ini) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
}
