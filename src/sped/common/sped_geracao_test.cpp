// The file and blocks of a generation: settings reach every block, the
// blocks write to the temporary, and the file has its name only when concluded.
#include "sped/common/sped_geracao.h"

#include "testing/qstring_printer.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Each step relies on the state the one before it left, from the settings through a concluded file
// to a second generation that stops.
TEST(SpedGeracao, BlocksOnTheTemporaryAndTheFileOnlyWhenConcluded)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString nome = dir.filePath(u"efd.txt"_s);
    TFisTXTClass txt;
    // Set on the file alone; Inicia later copies the 10 to both blocks.
    txt.SetLinhasBuffer(10);
    FisSped::TFisSPED a, b;
    SpedGeracao::TArquivoBlocos saida(txt);
    saida.SetBlocos({&a, &b});

    saida.Ajusta(&TFisTXTClass::SetDelimitador, u"|"_s);
    // Marks both blocks written beforehand, so that the check after Inicia shows its reset at
    // work.
    saida.ParaCadaBloco([](FisSped::TFisSPED &bloco) { bloco.SetGravado(true); });
    // The casts give the braced list one pointer type; mixed base and derived pointers would not
    // deduce.
    for (const TFisTXTClass *t : {&txt, static_cast<TFisTXTClass *>(&a), static_cast<TFisTXTClass *>(&b)})
        EXPECT_EQ(Q(t->Delimitador()), Q(u"|"_s));

    saida.Inicia(nome);
    for (const FisSped::TFisSPED *bloco : {&a, &b}) {
        EXPECT_EQ(Q(bloco->NomeArquivo()), Q(nome + u".tmp"_s));
        EXPECT_EQ(bloco->LinhasBuffer(), 10);
        EXPECT_FALSE(bloco->Gravado());
    }
    a.Add(u"0000"_s);
    SpedGeracao::Grava(a);
    b.Add(u"C001"_s);
    // Passing false still appends the line; it just leaves the block open, so C001 is in the file
    // below.
    SpedGeracao::Grava(b, false);
    EXPECT_TRUE(a.Gravado());
    EXPECT_FALSE(b.Gravado());
    EXPECT_TRUE(a.Conteudo().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(nome));

    saida.Conclui();
    QFile f(nome);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("0000|\r\nC001|\r\n"));
    EXPECT_FALSE(QFileInfo::exists(nome + u".tmp"_s));

    // A generation that stops leaves no temporary and keeps the earlier file.
    saida.Inicia(nome);
    a.Add(u"0000"_s);
    SpedGeracao::Grava(a);
    // Termina drops the temporary without concluding it, so the file named by the earlier Conclui
    // survives.
    saida.Termina();
    EXPECT_FALSE(a.Gravado());
    EXPECT_FALSE(QFileInfo::exists(nome + u".tmp"_s));
    EXPECT_TRUE(QFileInfo::exists(nome));
}

TEST(SpedGeracao, TallyRowsOnlyAboveZeroAnd9900CountsItsOwnLines)
{
    SpedBloco9::TRegistro9900List linhas;
    SpedGeracao::Linha(linhas, u"C100", 0);
    SpedGeracao::Linha(linhas, u"C170", 3);
    // The zero count added no row, which puts C170 at index 0.
    ASSERT_EQ(linhas.Count(), 1);
    EXPECT_EQ(Q(linhas.Items(0)->REG_BLC), Q(u"C170"_s));
    EXPECT_EQ(linhas.Items(0)->QTD_REG_BLC, 3);

    // 9900 counts the row before it, itself, 9990 and 9999.
    SpedGeracao::LinhasFinais(linhas);
    // LinhasFinais reads Count() before adding its own row: 1 present + 1 for itself + 2 to come
    // gives 4.
    ASSERT_EQ(linhas.Count(), 4);
    EXPECT_EQ(Q(linhas.Items(1)->REG_BLC), Q(u"9900"_s));
    EXPECT_EQ(linhas.Items(1)->QTD_REG_BLC, 4);
    EXPECT_EQ(Q(linhas.Items(3)->REG_BLC), Q(u"9999"_s));
    EXPECT_EQ(linhas.Items(3)->QTD_REG_BLC, 1);
}
