// The chain of a generation: a block brings the unwritten blocks before it,
// the gates decide what reaches the file, a block in steps stays open, and
// SaveFileTXT ends every generation cleared.
#include "sped/common/sped_gerador.h"

#include "sped/common/sped_bloco_9.h"
#include "testing/qstring_printer.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// A block writing "<X>001" and "<X>990", the closer counting the block's lines.
class TBlocoTeste : public FisSped::TFisSPED {
public:
    explicit TBlocoTeste(QString letra) : fLetra(std::move(letra)) {}
    // Every call writes an opener, so a block written in two steps has "A001" twice. Emptying
    // Registros keeps the second step from repeating the first one's records.
    void Abre()
    {
        Add(fLetra + u"001"_s);
        ++fQtdLin;
        for (const QString &r : Registros) {
            Add(r);
            ++fQtdLin;
        }
        Registros.clear();
    }
    // The increment comes before the number is formatted, so the closer counts itself: one opener,
    // then "0990|2".
    void Fecha() { Add(fLetra + u"990|"_s + QString::number(++fQtdLin)); }
    // A reference, because IniciaGeracao sets the count to 0 through the link's QtdLin.
    int &QtdLin() { return fQtdLin; }

    QStringList Registros; // written (and emptied) at each opener step
    // Independent of Registros: a block with no records still counts as having data while this is
    // true.
    bool ComDados = true;

private:
    QString fLetra;
    int fQtdLin = 0;
};

struct TRegistro9001 {
    int IND_MOV = 0;
};
class TBloco9 : public SpedBloco9::TBloco_9Base<TRegistro9001> {};

// A five-link chain in which B and C both follow A and block 9 follows C. Asking for C or 9
// therefore does not bring B, which is written when called for itself or by SaveFileTXT.
class TGeradorTeste : public SpedGeracao::TGerador {
public:
    // Indices into the chain, so their order must match the order the links are pushed in the
    // constructor.
    enum : int { k0, kA, kB, kC, k9 };

    TGeradorTeste() : TGerador(false)
    {
        std::vector<SpedGeracao::TElo> cadeia;
        // Each block with its Anterior, the index of the link that must be written before it.
        const std::pair<TBlocoTeste *, int> blocos[] = {{&b0, -1}, {&bA, k0}, {&bB, kA}, {&bC, kA}};
        for (const auto &par : blocos) {
            TBlocoTeste *bloco = par.first;
            // Codigo stays empty here, so these blocks add no tally rows; A gets its letter
            // further down.
            cadeia.push_back({.Bloco = bloco,
                              .QtdLin = [bloco]() -> int & { return bloco->QtdLin(); },
                              .Anterior = par.second,
                              .ComDados = [bloco] { return bloco->ComDados; },
                              .Abre = [bloco] { bloco->Abre(); },
                              .Fecha = [bloco] { bloco->Fecha(); }});
        }
        // Must be the last link: Escreve gives the file its name after writing the highest index.
        cadeia.push_back(SpedGeracao::Bloco9(*this, b9, kC));
        // A is tallied, in steps, its rows at closing.
        cadeia[kA].Codigo = u"A"_s;
        cadeia[kA].EmEtapas = cadeia[kA].LinhasAoFechar = true;
        // The count is fixed at 1 however many A100 lines are written, so the row does not follow
        // Registros.
        cadeia[kA].Linhas = [this] { Linha(u"A100", 1); };
        // Read at each call, so a test can change the flag between generations.
        cadeia[kB].Presente = [this] { return !semB; };
        cadeia[kC].Vez = [this] { return vezC; };
        // Read by SaveFileTXT alone; a direct Escreve, or one made for a later link, writes C even
        // without data.
        cadeia[kC].SoComDados = true;
        SetCadeia(std::move(cadeia));
        // Must follow SetCadeia: the setting is passed on to the blocks known at that moment.
        GuardaDelimitador(u"|"_s);
    }
    void SetPath(const QString &value) override
    {
        // The folder and the file name are simply joined, hence the closing slash. An empty value
        // stays empty, so that IniciaGeracao refuses it instead of writing to "/".
        GuardaPath(value.isEmpty() || value.endsWith(u'/') ? value : value + u'/');
    }
    void WriteBloco(int elo, bool fecha = true) { Escreve(elo, fecha); }

    TBlocoTeste b0{u"0"_s}, bA{u"A"_s}, bB{u"B"_s}, bC{u"C"_s};
    TBloco9 b9;
    bool semB = false;
    SpedGeracao::TVez vezC = SpedGeracao::TVez::Escreve;
    int limpezas = 0;

private:
    [[noreturn]] void Falha(const QString &mensagem) const override
    {
        throw std::runtime_error(mensagem.toStdString());
    }
    void Periodo0000(bool, TDateTime) override {}
    SpedBloco9::TRegistro9900List &Linhas9900() override { return *b9.Registro9900(); }
    void AposLimpar() override { ++limpezas; }
};

// Every line ends in CRLF, so the split leaves an empty last piece, which is dropped. A file that
// cannot be opened gives a marker line, which makes a failed comparison readable.
QStringList Linhas(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {u"(sem arquivo)"_s};
    QStringList linhas = QString::fromLatin1(f.readAll()).split(u"\r\n"_s);
    linhas.removeLast();
    return linhas;
}

class SpedGerador : public ::testing::Test {
protected:
    SpedGerador()
    {
        // EXPECT, since the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(dir.isValid());
        // The value has a folder, so this sets Path too, through SetPath.
        g.SetArquivo(dir.filePath(u"efd.txt"_s));
        // A whole month within one year, so neither the refusals nor the CHECAGEM INICIAL rules
        // apply by default.
        g.SetDT_INI(EncodeDate(2024, 5, 1));
        g.SetDT_FIN(EncodeDate(2024, 5, 31));
    }
    QTemporaryDir dir;
    TGeradorTeste g;
};

} // namespace

TEST_F(SpedGerador, ABlockBringsTheBlocksBeforeItAndTheLastOneNamesTheFile)
{
    EXPECT_EQ(Q(g.Path()), Q(dir.path() + u'/'));
    g.IniciaGeracao();
    g.bA.Registros = {u"A100"_s};
    g.WriteBloco(TGeradorTeste::kC);   // 0, A (closed), C; B only when asked for
    EXPECT_TRUE(g.b0.Gravado());
    EXPECT_TRUE(g.bA.Gravado());
    EXPECT_FALSE(g.bB.Gravado());
    g.WriteBloco(TGeradorTeste::k9);
    // 9900 counts 7: the four rows before it (A001, A100, A990, 9001), itself, 9990 and 9999.
    // Block 9 has 1 + 7 + 1 + 1 = 10 lines, and the file 2 + 3 + 2 + 10 = 17, B's count being
    // still 0.
    EXPECT_EQ(Linhas(dir.filePath(u"efd.txt"_s)),
              (QStringList{u"0001|"_s, u"0990|2|"_s, u"A001|"_s, u"A100|"_s, u"A990|3|"_s, u"C001|"_s, u"C990|2|"_s,
                           u"|9001|0|"_s, u"|9900|A001|1|"_s, u"|9900|A100|1|"_s, u"|9900|A990|1|"_s,
                           u"|9900|9001|1|"_s, u"|9900|9900|7|"_s, u"|9900|9990|1|"_s, u"|9900|9999|1|"_s,
                           u"|9990|10|"_s, u"|9999|17|"_s}));
}

TEST_F(SpedGerador, TheGatesAndABlockInSteps)
{
    struct Caso {
        const char *nome;
        bool semB;
        SpedGeracao::TVez vezC;
        bool cGravado;
        QStringList blocos; // the openers in the file
    };
    const Caso casos[] = {
        {"all written", false, SpedGeracao::TVez::Escreve, true, {u"0001|"_s, u"A001|"_s, u"B001|"_s, u"C001|"_s}},
        {"B absent: nothing, not counted", true, SpedGeracao::TVez::Escreve, true,
         {u"0001|"_s, u"A001|"_s, u"C001|"_s}},
        {"C only marked", false, SpedGeracao::TVez::SoMarca, true, {u"0001|"_s, u"A001|"_s, u"B001|"_s}},
        {"C skipped, left unwritten", false, SpedGeracao::TVez::Salta, false, {u"0001|"_s, u"A001|"_s, u"B001|"_s}},
    };
    // One generator serves all the cases; CancelaGeracao at the end lets the next IniciaGeracao
    // start afresh with counts at 0.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        g.semB = c.semB;
        g.vezC = c.vezC;
        g.IniciaGeracao();
        g.bA.Registros = {u"A100"_s};
        g.WriteBloco(TGeradorTeste::kA, false);   // A stays open: its opener has data
        EXPECT_FALSE(g.bA.Gravado());
        // The first step emptied Registros; the step that closes A writes this second A100.
        g.bA.Registros = {u"A100"_s};
        // When B is absent this call returns before looking at A, and the call for C closes it
        // instead.
        g.WriteBloco(TGeradorTeste::kB);          // closes A first
        g.WriteBloco(TGeradorTeste::kC);
        EXPECT_EQ(g.bC.Gravado(), c.cGravado);
        // With Salta, C is still unwritten, so block 9 calls it again; it skips once more and
        // block 9 goes on regardless.
        g.WriteBloco(TGeradorTeste::k9);
        const QStringList linhas = Linhas(dir.filePath(u"efd.txt"_s));
        // The pattern takes one character before 001, which leaves out tally rows such as
        // "|9900|A001|1|". A's two openers then become one.
        QStringList blocos = linhas.filter(QRegularExpression(u"^.001\\|$"_s));
        blocos.removeDuplicates();
        EXPECT_EQ(blocos, c.blocos);
        EXPECT_EQ(linhas.count(u"A100|"_s), 2);
        EXPECT_EQ(linhas.count(u"A001|"_s), 2);   // the test block writes its opener at every step
        // With all written: 2 for block 0, 5 for A, 2 each for B and C, 10 for block 9, so 21.
        EXPECT_EQ(linhas.last(), u"|9999|"_s + QString::number(linhas.size()) + u'|');
        g.CancelaGeracao();
    }
}

TEST_F(SpedGerador, WithoutDataAStepwiseBlockClosesAndTheChainBringsWhatSaveFileTXTSkipped)
{
    g.bA.ComDados = false;
    g.bC.ComDados = false;
    g.SaveFileTXT();
    const QStringList linhas = Linhas(dir.filePath(u"efd.txt"_s));
    // The filter matches the text anywhere in a line, so it finds both the closer, counting 2
    // lines, and its tally row.
    EXPECT_EQ(linhas.filter(u"A990"_s), (QStringList{u"A990|2|"_s, u"|9900|A990|1|"_s}));
    EXPECT_TRUE(linhas.filter(u"A100"_s).isEmpty());   // without data, no rows of its records
    EXPECT_EQ(linhas.filter(u"C001"_s).size(), 1);   // skipped for want of data, then brought by block 9
    EXPECT_EQ(g.limpezas, 1);
    EXPECT_FALSE(g.b0.Gravado());
}

TEST_F(SpedGerador, RefusalsAndAGenerationThatStopsIsCleared)
{
    // Writing before IniciaGeracao, from any block of the chain.
    EXPECT_THROW(g.WriteBloco(TGeradorTeste::kC), std::runtime_error);
    try {
        g.WriteBloco(TGeradorTeste::k9);
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Métodos \"IniciaGeracao\" não foi executado");
    }
    // The text of the exception SaveFileTXT raises, or an empty string when it completes.
    const auto mensagem = [&] {
        try {
            g.SaveFileTXT();
        } catch (const std::runtime_error &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    g.SetDT_FIN(TDateTime());
    EXPECT_EQ(Q(mensagem()), Q(u"Informe a data final das informações contidas no arquivo!"_s));
    // The refused WriteBloco calls cleared nothing; the one clearing comes from SaveFileTXT.
    EXPECT_EQ(g.limpezas, 1);   // cleared also when it raises
    g.SetDT_FIN(EncodeDate(2024, 5, 31));
    g.SetPath(QString());
    EXPECT_EQ(Q(mensagem()), Q(u"Caminho ou nome do arquivo não informado!"_s));
    EXPECT_FALSE(QFile::exists(dir.filePath(u"efd.txt"_s)));
    g.SetPath(dir.path() + u'/');
    g.SetDT_INI(EncodeDate(2019, 12, 1));
    g.SetDT_FIN(EncodeDate(2020, 1, 31));
    // Refused before the output is started, so no file appears.
    EXPECT_EQ(Q(mensagem()),
              Q(u"O período de 01/12/2019 a 31/01/2020 abrange dois leiautes: gere um arquivo para cada ano"_s));
    EXPECT_FALSE(QFile::exists(dir.filePath(u"efd.txt"_s)));
    g.SetDT_INI(EncodeDate(2024, 5, 1));
    g.SetDT_FIN(EncodeDate(2024, 5, 31));

    // The checks go to OnError and the file is written all the same.
    QStringList erros;
    g.SetOnError([&](const QString &m) { erros << m; });
    g.SetPath(dir.path() + u'/');
    // 2 June is not a first day and falls after 31 May, which breaks two rules. The final date is
    // still the last of its month, so the third rule stays quiet.
    g.SetDT_INI(EncodeDate(2024, 6, 2));
    g.SaveFileTXT();
    EXPECT_EQ(erros, (QStringList{u"CHECAGEM INICIAL: A data inicial deve corresponder ao primeiro dia do mês informado!"_s,
                                  u"CHECAGEM INICIAL: A data final deve se maior que a data inicial!"_s}));
    EXPECT_TRUE(QFile::exists(dir.filePath(u"efd.txt"_s)));
}
