/*
 * Checks case recovery on real folders, then uses its result as the folder of a file mask. The
 * expectations need a file system that distinguishes letter case.
 */
#include "issuing/reading/file_list.h"

#include "testing/qstring_printer.h"
#include "testing/temp_dir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(CaminhoReal, APathTypedInUpperCaseFindsTheFolder)
{
    // The upper-cased path includes the temporary folder itself, so its parts have to be recovered
    // too.
    const QString raiz = vnftest::TempDir(QStringLiteral("caminho_real"));
    ASSERT_TRUE(QDir().mkpath(raiz + "/home/loja/xml"));
    // The temporary QFile creates an empty file and closes it at the end of the statement.
    QFile(raiz + "/home/loja/xml/Nota.XML").open(QIODevice::WriteOnly);
    const QString real = raiz + "/home/loja/xml";
    EXPECT_EQ(fCaminhoReal(real.toUpper()), real);
    EXPECT_EQ(fCaminhoReal(real.toUpper() + "/"), real + "/");
    EXPECT_EQ(fCaminhoReal(real), real);
    EXPECT_EQ(fCaminhoReal(real.toUpper() + "/NOTA.XML"), real + "/Nota.XML");
    // A part nobody has: the rest as typed.
    EXPECT_EQ(fCaminhoReal(real.toUpper() + "/NOVA/XML"), real + "/NOVA/XML");

    QStringList lista;
    EXPECT_EQ(fListarArquivos(fCaminhoReal(real.toUpper()) + "/*.xml", lista, true, false, false), 1);
    EXPECT_EQ(lista, QStringList{real + "/Nota.XML"});
}
