/*
 * Checks the counting of decimals on its own, with a table of notes built in memory, and then its
 * effect on a real receipt object. The table covers the floor of 2, the ceilings of 4 and 10, and
 * notes where the quantity and the price take their maximum from different items.
 */
#include "issuing/send/print_decimals.h"

#include "nfe/model/nfe.h"
#include "receipt/fis_nfe_danfe_fr.h"

#include <gtest/gtest.h>

namespace {

struct Caso {
    const char *nome;
    std::vector<std::pair<double, double>> itens;   // qCom, vUnCom
    TCasasImpressao esperado;
};

} // namespace

TEST(PrintDecimals, ThePlacesTheItemsCarryWithinTheReceiptsBounds)
{
    const Caso casos[] = {
        {"no items: the receipt's own 2", {}, {2, 2}},
        {"whole quantities and cents", {{3, 39.9}, {1, 10}}, {2, 2}},
        {"0,437 kg at 39,90", {{0.437, 39.9}}, {3, 2}},
        {"1000 screws at 0,0125", {{1000, 0.0125}}, {2, 4}},
        {"both on one note: the most of each", {{0.437, 39.9}, {1000, 0.0125}}, {3, 4}},
        {"a quantity of four places", {{1.2345, 1}}, {4, 2}},
        {"a unit price of ten places", {{1, 1.2345678901}}, {2, 10}},
        {"a unit price beyond ten places: as the XML holds it", {{1, 0.12345678919}}, {2, 10}},
        {"trailing zeros carry no place", {{2.5000, 1.5000}}, {2, 2}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe nfe;
        for (const auto &[q, v] : c.itens) {
            TProd &p = nfe.Det.New()->Prod;
            // The quantity goes through Currency, which keeps four places, while the price stays a
            // double, so each takes its own counting path.
            p.qCom = Currency::FromDouble(q);
            p.vUnCom = v;
        }
        const TCasasImpressao casas = CasasDoDocumento(nfe);
        EXPECT_EQ(casas.qCom, c.esperado.qCom);
        EXPECT_EQ(casas.vUnCom, c.esperado.vUnCom);
    }
}

// Set on the receipt as counts of places, whatever mask it held.
TEST(PrintDecimals, AppliedToTheReceipt)
{
    TFisNFeDANFEFR recibo(nullptr);
    // Starts from the mask format, so the test fails if the count format is not set.
    recibo.CasasDecimais().Formato = tdetMascara;
    TNFe nfe;
    TProd &p = nfe.Det.New()->Prod;
    p.qCom = Currency::FromDouble(0.437);
    p.vUnCom = 0.0125;
    AplicaCasasDoDocumento(recibo, nfe);
    EXPECT_EQ(recibo.CasasDecimais().Formato, tdetInteger);
    // At two places these figures would lose digits, so the printed text shows that the counts
    // reached the formatting.
    EXPECT_EQ(recibo.FormatarQuantidade(0.437), QStringLiteral("0,437"));
    EXPECT_EQ(recibo.FormatarValorUnitario(0.0125), QStringLiteral("0,0125"));
}
