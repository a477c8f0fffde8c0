// Test support of the block-C groups under C001 (C300 to C890): a block-C
// writer with a stand-in owner and its block 0, set up as the generator
// sets them, its lines by record code and the whole file through the checker.
//
//   struct BlocoCSat : FisEFDTest::BlocoCGroups {};
//   TEST_F(BlocoCSat, X) { ComDados(); c.RegistroC800New(); Write(); EXPECT_EQ(Lines(u"C800"_s).size(), 1); }
#pragma once

#include "sped/fiscal/fis_efd_bloco_c_class.h"
#include "sped/fiscal/fis_efd_test_support.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace FisEFDTest {

using namespace FisEFDBloco_C_Class;

// The generator's part the writer reads: its two sub-components.
struct TBlocoCStandInOwner : TBloco_COwner {
    TEventsBloco_C eventos;
    TChecksBloco_C checks;
    TEventsBloco_C *EventsBloco_C() const override { return const_cast<TEventsBloco_C *>(&eventos); }
    TChecksBloco_C *ChecksBloco_C() const override { return const_cast<TChecksBloco_C *>(&checks); }
};

struct BlocoCGroups : ::testing::Test {
    TBlocoCStandInOwner owner;
    TBloco_0 b0;
    TBloco_C c{&owner};
    QStringList erros; // the block-C writer's OnError

    void SetUp() override { Period(2021, 1, 1); }
    // The writers as new for a period starting on that day, with block 0's
    // layout version, state and profile.
    void Period(int year, int month, int day, TFisCodVer versao = vlVersao114, const QString &uf = QStringLiteral("SP"),
                TFisIndPerfil perfil = pfPerfilA)
    {
        b0.LimpaRegistros();
        c.LimpaRegistros();
        erros.clear();
        SetUpBlock(b0, EncodeDate(year, month, day));
        SetUpBlock(c, EncodeDate(year, month, day), &erros);
        FillEntity(b0);
        FisEFDBloco_0::TRegistro0000 *r = b0.Registro0000New();
        r->COD_VER = versao;
        r->UF = uf;
        r->IND_PERFIL = perfil;
        c.SetBloco_0(&b0);
    }
    void ComDados() { c.RegistroC001New()->IND_MOV = imComDados; }
    QStringList Write()
    {
        c.WriteRegistroC001();
        c.WriteRegistroC990();
        return c.Conteudo();
    }
    QStringList Lines(const QString &code) const { return c.Conteudo().filter(u'|' + code + u'|'); }
    // The fields of a line without its delimiters: "|C800|59|" gives {"C800", "59"}.
    static QStringList Fields(const QString &line) { return line.mid(1, line.size() - 2).split(u'|'); }
    // The record codes of the block's lines in order.
    QStringList Codes() const
    {
        QStringList codes;
        for (const QString &line : c.Conteudo())
            codes << Fields(line).value(0);
        return codes;
    }
    // Blocks 0, C (written already) and 9 as one file; the checker's faults.
    QStringList CheckedFile(const QString &stem)
    {
        return CheckedBlockFile(b0, c, TallyBlockC(c), c.RegistroC990()->QTD_LIN_C, stem);
    }
};

} // namespace FisEFDTest
