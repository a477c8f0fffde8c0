#include "issuing/nfe_entry/nfe_items.h"

#include "platform/dataset/client_data_set.h"

#include <gtest/gtest.h>

namespace {

struct CasoReducaoIbs {
    const char *nome;
    Currency ibsUf, ibsMun; // the rates the settings give for 2026
};

} // namespace

// The item list's "% RED. IBS" is the reduction the item's IBS carries
// (CST 200, cClassTrib 200034: 60 % off), whichever of the state's and the
// municipality's IBS has a rate above zero and so carries it.
TEST(MostraIbsCbsNosItens, TheIbsReductionIsTheOneItsIbsCarries)
{
    const CasoReducaoIbs casos[] = {
        {"the state's rate only", Currency::FromRaw(1000), Currency()},
        {"the municipality's rate only", Currency(), Currency::FromRaw(1000)},
    };
    for (const CasoReducaoIbs &c : casos) {
        SCOPED_TRACE(c.nome);
        const TAliquotaDatada aliquotas[] = {{TTributoIbsCbs::IbsUf, 2026, 2026, c.ibsUf},
                                             {TTributoIbsCbs::IbsMun, 2026, 2026, c.ibsMun}};
        const TItemIbsCbsEntrada item{
            .cst = QStringLiteral("200"), .cClassTrib = QStringLiteral("200034"), .valores = {.vProd = Currency(100)}};
        const TIbsCbsNota n = CalculaIbsCbs(
            {.crt = 3, .modelo = 55, .emissao = QDate(2026, 3, 2), .aliquotasPublicadas = aliquotas}, {&item, 1});
        ASSERT_TRUE(n.itens.at(0).uf.gRed || n.itens.at(0).mun.gRed);

        TClientDataSet cdsItens;
        CriaItensNFe(cdsItens);
        cdsItens.Append();
        cdsItens.FieldByName("SEQ").SetAsInteger(1);
        cdsItens.Post();
        MostraIbsCbsNosItens(cdsItens, n);
        EXPECT_EQ(cdsItens.FieldByName("pRedIBS").AsCurrency(), Currency(60));
        EXPECT_EQ(cdsItens.FieldByName("pRedCBS").AsCurrency(), Currency(60));
    }
}
