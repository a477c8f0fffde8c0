/*
 * Exercises the archive listing and extraction, the signature check and the move into place with
 * real files, mostly by comparing exact error texts. Archives are built by tar and 7-Zip, so the
 * parser meets genuine output, while handwritten listings and bare paths cover the remaining
 * rules. The tests that refuse an extraction or a move also check what is left on disk.
 */
#include "updater/arquivador.h"
#include "updater/assinatura.h"
#include "updater/instalacao.h"
#include "updater/renova_erro.h"

#include "testing/error_of.h"
#include "testing/qstring_printer.h"
#include "updater/renova_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace renovatest;
// Binds the helper to ERenova; the tests compare its result with the message thrown inside the
// lambda.
constexpr auto ErrorOf = vnftest::ErrorOf<ERenova>;

// The listing of real archives: every kind of entry 7-Zip reports, each
// accepted or refused for its reason.
TEST(Arquivador, TheListingOfRealArchivesGivesEachEntryItsVerdict)
{
    const QString dir = vnftest::TempDir("arquivador/listagem");
    Grava(dir + "/a/bin/vnFiscor", "x");
    // The link itself goes into the archives; its target is not read.
    QFile::link("/etc/passwd", dir + "/a/senhas");
    ASSERT_EQ(mkfifo(QFile::encodeName(dir + "/a/fila").constData(), 0644), 0);
    ASSERT_EQ(
        link(QFile::encodeName(dir + "/a/bin/vnFiscor").constData(), QFile::encodeName(dir + "/a/outro").constData()),
        0);
    // "-P" keeps the leading "/" and "../" that tar would otherwise strip, and "--no-recursion"
    // makes "bin" add the folder entry alone. The order matters: outro shares its inode with
    // bin/vnFiscor, and tar stores the name it meets later as the hard link.
    Executa("/usr/bin/tar",
            {"-cPf", dir + "/t.tar", "--no-recursion", "bin", "bin/vnFiscor", "outro", "senhas", "fila",
             "../a/bin/vnFiscor", dir + "/a/bin/vnFiscor"},
            dir + "/a");
    const TArquivador arq(LocalizaArquivador());

    auto veredictos = [&](const QString &arquivo) {
        std::vector<std::pair<QString, QString>> v;
        for (const TEntradaPacote &e : arq.Lista(arquivo))
            v.emplace_back(e.caminho, RecusaDaEntrada(e));
        return v;
    };
    // The last two names also lead to the inode of bin/vnFiscor, but RecusaDaEntrada tests the
    // path before the links, so their verdicts speak of the path.
    const std::vector<std::pair<QString, QString>> tar = {
        {"bin", ""},
        {"bin/vnFiscor", ""},
        {"outro", "link: outro"},
        {"senhas", "link: senhas"},
        {"fila", "arquivo especial: fila"},
        {"../a/bin/vnFiscor", "caminho com \"..\": ../a/bin/vnFiscor"},
        {dir + "/a/bin/vnFiscor", "caminho absoluto: " + dir + "/a/bin/vnFiscor"},
    };
    EXPECT_EQ(veredictos(dir + "/t.tar"), tar);

    // "-snl" stores senhas as a link; without it 7-Zip would pack the content of the target as a
    // plain file. Here "bin" is walked recursively, so its file needs no mention.
    Executa(LocalizaArquivador(), {"a", "-bd", "-snl", dir + "/l.zip", "bin", "senhas"}, dir + "/a");
    const std::vector<std::pair<QString, QString>> zip
        = {{"bin", ""}, {"bin/vnFiscor", ""}, {"senhas", "link: senhas"}};
    EXPECT_EQ(veredictos(dir + "/l.zip"), zip);
}

TEST(Arquivador, EntriesOfTheListingAndTheirRules)
{
    // Each entry rests on a different field. The third has no Unix mode, so the letter L in "AL"
    // must refuse it alone; the fourth takes its type from a Mode key; the fifth is refused by its
    // Hard Link value.
    const QList<TEntradaPacote> e = LerListagem("Path = a b.txt\nFolder = -\nAttributes = A -rw-r--r--\n\n"
                                                "Path = d\nFolder = +\nAttributes = D drwxr-xr-x\n\n"
                                                "Path = w\nAttributes = AL\n\n"
                                                "Path = dev\nMode = crw-rw-rw-\nDevice Major = 1\n\n"
                                                "Path = h\nHard Link = a b.txt\n");
    // An ASSERT, because the indexing below needs all five entries.
    ASSERT_EQ(e.size(), 5);
    EXPECT_EQ(e[0].caminho, "a b.txt");
    EXPECT_EQ(e[0].modo, "-rw-r--r--");
    EXPECT_EQ(e[0].atributos, "A");
    EXPECT_TRUE(e[1].pasta);
    const QStringList recusas{RecusaDaEntrada(e[0]), RecusaDaEntrada(e[1]), RecusaDaEntrada(e[2]),
                              RecusaDaEntrada(e[3]), RecusaDaEntrada(e[4])};
    EXPECT_EQ(recusas, QStringList({"", "", "link: w", "dispositivo: dev", "link: h"}));

    struct Caso {
        const char *caminho;
        bool aceito;
    } casos[] = {{"sub/a.txt", true}, {"a..b", true},       {"", false},         {"/a", false}, {"\\a", false},
                 {"C:a", false},      {"a/../../b", false}, {"a\\..\\b", false}, {"..", false}};
    for (const Caso &c : casos) {
        // Only the path is set, and an empty mode counts as a regular file, so the verdict depends
        // on the path alone.
        TEntradaPacote p;
        p.caminho = QString::fromUtf8(c.caminho);
        EXPECT_EQ(RecusaDaEntrada(p).isEmpty(), c.aceito) << c.caminho;
    }
}

TEST(Arquivador, ARefusedEntryUnpacksNothing)
{
    const QString dir = vnftest::TempDir("arquivador/nada");
    Grava(dir + "/a/ok.txt", "ok");
    // The acceptable entry comes first on purpose: a check made entry by entry while unpacking
    // would leave ok.txt behind, and the empty folder at the end would not hold.
    Executa("/usr/bin/tar", {"-cPf", dir + "/t.tar", "ok.txt", "../a/ok.txt"}, dir + "/a");
    // Extrai expects the destination to exist already.
    QDir().mkpath(dir + "/destino");
    EXPECT_EQ(ErrorOf([&] { TArquivador(LocalizaArquivador()).Extrai(dir + "/t.tar", dir + "/destino"); }),
              u"Arquivo t.tar recusado: caminho com \"..\": ../a/ok.txt");
    EXPECT_TRUE(QDir(dir + "/destino").isEmpty());
}

TEST(Assinatura, AnUnusableKeyIsNamedAndABadSignatureRefused)
{
    ServidorRenova &s = ServidorRenova::Unico();
    const QString dir = vnftest::TempDir("assinatura");
    Grava(dir + "/arq", "conteudo");
    const QByteArray boa = s.Assina("conteudo");
    // The untouched signature must pass first; otherwise the refusals below could have some other
    // cause.
    EXPECT_NO_THROW(VerificaAssinatura(dir + "/arq", boa, s.ChavePublica(), "arq"));
    QByteArray trocada = boa;
    // One flipped bit keeps the length at 64, so this case reaches OpenSSL, while the 63-byte and
    // the empty signature already fail on their size.
    trocada[5] = static_cast<char>(trocada[5] ^ 1);
    for (const QByteArray &ma : {trocada, boa.left(63), QByteArray()})
        EXPECT_EQ(ErrorOf([&] { VerificaAssinatura(dir + "/arq", ma, s.ChavePublica(), "arq"); }),
                  QStringLiteral("Assinatura inválida do arquivo arq: o arquivo não foi aceito"));
    // The key is loaded before the signature is looked at, so a good signature does not hide a
    // missing key.
    EXPECT_EQ(ErrorOf([&] { VerificaAssinatura(dir + "/arq", boa, dir + "/nao.pem", "arq"); }),
              QStringLiteral("Chave pública de atualização não encontrada: ") + dir
                  + QStringLiteral("/nao.pem (chave ChavePublica da seção ATUALIZACAO de vnRenova.ini)"));
    // A CA certificate is no Ed25519 public key.
    EXPECT_EQ(ErrorOf([&] { VerificaAssinatura(dir + "/arq", boa, s.Ca(), "arq"); }),
              QStringLiteral("A chave pública de atualização ") + s.Ca()
                  + QStringLiteral(" não é uma chave Ed25519 em PEM"));
}

TEST(Instalacao, AFileThatCannotBePutInPlaceTakesBackTheOthers)
{
    const QString dir = vnftest::TempDir("instalacao");
    Grava(dir + "/novo/a.txt", "novo a");
    Grava(dir + "/novo/b/c.txt", "novo c");
    Grava(dir + "/novo/z.txt", "novo z");
    Grava(dir + "/programa/a.txt", "velho a");
    // Of the three new files, a.txt replaces an old one, b/c.txt needs a new folder and z.txt is
    // blocked by this folder.
    QDir().mkpath(dir + "/programa/z.txt"); // a folder where a file goes
    QDir().mkpath(dir + "/reserva");
    const auto antes = Retrato(dir + "/programa");
    EXPECT_EQ(ErrorOf([&] { MoveParaPasta(dir + "/novo", dir + "/programa", dir + "/reserva"); }),
              QStringLiteral("Há uma pasta com o nome do arquivo ") + dir + "/programa/z.txt");
    auto depois = Retrato(dir + "/programa");
    depois.remove("b"); // the folder made on the way stays, empty
    EXPECT_EQ(depois, antes);

    QDir(dir + "/programa/z.txt").removeRecursively();
    // The same source folder is used again, so success here also shows that the failed attempt
    // left the new files in it.
    MoveParaPasta(dir + "/novo", dir + "/programa", dir + "/reserva");
    EXPECT_EQ(Le(dir + "/programa/a.txt"), "novo a");
    EXPECT_EQ(Le(dir + "/programa/b/c.txt"), "novo c");
    EXPECT_EQ(Le(dir + "/programa/z.txt"), "novo z");
}

} // namespace
