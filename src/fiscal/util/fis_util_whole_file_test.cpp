// A file written whole or not at all: the earlier file stays until the new
// one takes its name, and the failures name the path in Portuguese.
#include "fiscal/util/fis_util_whole_file.h"

#include "testing/error_of.h"
#include "testing/qstring_printer.h"
#include "testing/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace FisUtil;
using namespace Qt::StringLiterals;

namespace {

constexpr auto ErrorOf = vnftest::ErrorOf<std::runtime_error>;

QByteArray Bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

void Write(const QString &path, const QByteArray &bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly)
{
    QFile f(path);
    ASSERT_TRUE(f.open(mode));
    f.write(bytes);
}

} // namespace

TEST(ArquivoTemporario, TheEarlierFileStaysUntilTheNewOneIsWhole)
{
    const QString dir = vnftest::TempDir(u"whole_file/inteiro"_s);
    const QString nome = dir + u"/efd.txt"_s;
    Write(nome, "anterior");
    Write(nome + u".tmp"_s, "restos de uma geração parada");
    {
        TArquivoTemporario arquivo;
        arquivo.Inicia(nome);
        EXPECT_EQ(Bytes(arquivo.Temporario()), QByteArray()); // the stale temporary starts empty
        Write(arquivo.Temporario(), "novo", QIODevice::Append);
        EXPECT_EQ(Bytes(nome), "anterior");
    } // stopped: the temporary goes, the earlier file stays
    EXPECT_FALSE(QFileInfo::exists(nome + u".tmp"_s));
    EXPECT_EQ(Bytes(nome), "anterior");

    TArquivoTemporario arquivo;
    arquivo.Inicia(nome);
    Write(arquivo.Temporario(), "novo", QIODevice::Append);
    arquivo.Conclui();
    EXPECT_EQ(Bytes(nome), "novo");
    EXPECT_FALSE(QFileInfo::exists(nome + u".tmp"_s));
}

TEST(ArquivoTemporario, AFolderThatCannotBeWrittenIsNamedInPortuguese)
{
    const QString dir = vnftest::TempDir(u"whole_file/falhas"_s);
    {
        const QString nome = dir + u"/falta/efd.txt"_s;
        TArquivoTemporario arquivo;
        EXPECT_EQ(ErrorOf([&] { arquivo.Inicia(nome); }),
                  u"Não foi possível criar o arquivo \""_s + nome + u"\": a pasta \""_s + dir + u"/falta\" não existe"_s);
        EXPECT_FALSE(arquivo.Ativo());
    }
    {
        const QString nome = dir + u"/pasta"_s; // the file's name is taken by a folder
        ASSERT_TRUE(QDir().mkpath(nome + u"/dentro"_s));
        TArquivoTemporario arquivo;
        arquivo.Inicia(nome);
        EXPECT_EQ(ErrorOf([&] { arquivo.Conclui(); }),
                  u"Não foi possível gravar o arquivo \""_s + nome + u"\": já existe uma pasta com esse nome"_s);
        EXPECT_TRUE(QFileInfo::exists(nome + u".tmp"_s)); // both kept
        arquivo.Descarta();
        EXPECT_FALSE(QFileInfo::exists(nome + u".tmp"_s));
        EXPECT_TRUE(QFileInfo(nome).isDir());
    }
}

TEST(ArquivoTemporario, TheStartOfAFileRemovesWhatStoppedRunsLeftInTheFolder)
{
    const QString dir = vnftest::TempDir(u"whole_file/parados"_s);
    TArquivoTemporario vivo; // a run still writing in the folder
    vivo.Inicia(dir + u"/vivo.txt"_s);
    Write(vivo.Temporario(), "|0000|015|0|", QIODevice::Append);
    const QByteArray registro10 = QByteArray("10") + QByteArray(124, '0') + "\r\n";
    const struct {
        const char *nome;
        QByteArray bytes;
        bool fica;
    } casos[] = {
        {"efd.txt.tmp", "|0000|015|0|01012021|31012021|", false},
        {"sintegra.txt.tmp", registro10 + registro10, false},
        {"vazio.txt.tmp", QByteArray(), false},
        {"vazio.tmp", QByteArray(), true}, // empty, not a text file's temporary
        {"planilha.tmp", "dados de outro programa", true},
        {"efd.txt", "|0000|015|", true}, // no temporary
    };
    for (const auto &c : casos)
        Write(dir + u'/' + QString::fromLatin1(c.nome), c.bytes);
    TArquivoTemporario arquivo;
    arquivo.Inicia(dir + u"/novo.txt"_s);
    for (const auto &c : casos)
        EXPECT_EQ(QFileInfo::exists(dir + u'/' + QString::fromLatin1(c.nome)), c.fica) << c.nome;
    EXPECT_EQ(Bytes(vivo.Temporario()), "|0000|015|0|"); // held by its run
    EXPECT_TRUE(QFileInfo::exists(arquivo.Temporario()));
}

// Generations started side by side in one folder (as test programs or two
// computers writing to a shared folder do): the clean-up at each start never
// takes another run's temporary, even in the moment before it is locked.
TEST(ArquivoTemporario, GenerationsStartedSideBySideInOneFolderAllEndWhole)
{
    const QString dir = vnftest::TempDir(u"whole_file/lado_a_lado"_s);
    constexpr int kRuns = 8, kFiles = 60;
    std::vector<std::thread> runs;
    std::atomic<int> falhas{0};
    for (int r = 0; r < kRuns; ++r)
        runs.emplace_back([&, r] {
            for (int i = 0; i < kFiles; ++i) {
                const QString nome = dir + u"/run%1_%2.txt"_s.arg(r).arg(i);
                try {
                    TArquivoTemporario arquivo;
                    arquivo.Inicia(nome);
                    QFile f(arquivo.Temporario());
                    if (!f.open(QIODevice::Append) || f.write("|0000|\r\n") != 8)
                        ++falhas;
                    f.close();
                    arquivo.Conclui();
                } catch (const std::exception &) {
                    ++falhas;
                }
            }
        });
    for (std::thread &t : runs)
        t.join();
    EXPECT_EQ(falhas.load(), 0);
    EXPECT_EQ(QDir(dir).entryList({u"*.txt"_s}, QDir::Files).size(), kRuns * kFiles);
    EXPECT_TRUE(QDir(dir).entryList({u"*.tmp"_s}, QDir::Files).isEmpty());
}

// One run a name at a time: a run that starts while another writes the same
// name is refused naming the file and touches nothing, the running one's
// temporary is never taken over, and the name only ever holds one run's
// whole file (its first line first, its count line last and right), however
// the runs meet.
TEST(ArquivoTemporario, ASecondRunOfTheSameNameIsRefusedAndTheFileIsOneRunsWhole)
{
    const QString dir = vnftest::TempDir(u"whole_file/um_por_nome"_s);
    const QString nome = dir + u"/efd.txt"_s;
    const QString recusa = u"O arquivo \""_s + nome +
                           u"\" já está sendo gerado por outra execução (neste ou em outro computador): nada foi "
                           u"gravado. Aguarde o fim dela e gere o arquivo de novo"_s;
    {
        TArquivoTemporario primeiro, segundo;
        primeiro.Inicia(nome);
        Write(primeiro.Temporario(), "|0000|grande|\r\n", QIODevice::Append);
        EXPECT_EQ(ErrorOf([&] { segundo.Inicia(nome); }), recusa);
        EXPECT_FALSE(segundo.Ativo());
        segundo.Descarta();   // what a refused run's end does
        EXPECT_EQ(Bytes(primeiro.Temporario()), "|0000|grande|\r\n");
        Write(primeiro.Temporario(), "|9999|2|\r\n", QIODevice::Append);
        primeiro.Conclui();
        EXPECT_EQ(Bytes(nome), "|0000|grande|\r\n|9999|2|\r\n");
        segundo.Inicia(nome);   // the first has ended
        EXPECT_TRUE(segundo.Ativo());
    }

    constexpr int kRuns = 6, kRodadas = 40;
    std::vector<std::thread> runs;
    std::atomic<int> recusadas{0}, gravadas{0}, outras{0};
    for (int r = 0; r < kRuns; ++r)
        runs.emplace_back([&, r] {
            for (int i = 0; i < kRodadas; ++i) {
                try {
                    TArquivoTemporario arquivo;
                    arquivo.Inicia(nome);
                    QFile f(arquivo.Temporario());
                    if (!f.open(QIODevice::Append))
                        ++outras;
                    const int linhas = 2 + (r * 7 + i) % 30;
                    for (int n = 1; n < linhas; ++n) {
                        f.write(u"|%1|run%2.%3|\r\n"_s.arg(n == 1 ? u"0000"_s : u"C100"_s).arg(r).arg(i).toLatin1());
                        f.flush();   // a line at a time, as the writers do
                    }
                    f.write(u"|9999|%1|\r\n"_s.arg(linhas).toLatin1());
                    f.close();
                    arquivo.Conclui();
                    ++gravadas;
                } catch (const std::exception &e) {
                    ++(QString::fromUtf8(e.what()) == recusa ? recusadas : outras);
                }
            }
        });
    for (std::thread &t : runs)
        t.join();
    EXPECT_EQ(outras.load(), 0);
    EXPECT_EQ(gravadas.load() + recusadas.load(), kRuns * kRodadas);
    const QList<QByteArray> linhas = Bytes(nome).split('\n');
    ASSERT_GE(linhas.size(), 3);
    EXPECT_TRUE(linhas.first().startsWith("|0000|run")) << linhas.first().toStdString();
    const QByteArray run = linhas.first().split('|').value(2);
    for (qsizetype n = 0; n + 2 < linhas.size(); ++n)
        EXPECT_EQ(linhas[n].split('|').value(2), run) << n;   // one run's lines only
    EXPECT_EQ(linhas[linhas.size() - 2], "|9999|" + QByteArray::number(linhas.size() - 1) + "|\r");
    EXPECT_TRUE(QDir(dir).entryList({u"*.tmp"_s}, QDir::Files).isEmpty());
}
