#include "data/vehicle_plate.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(PlacaVeiculo, RegisterAndSchemaForms)
{
    const struct {
        const char *texto;
        const char *placa, *uf;   // nullptr: refused
    } casos[] = {
        {"ABC-1234/SP", "ABC1234", "SP"}, {"abc-1d23/rj", "ABC1D23", "RJ"}, {"ABC1234  SP", "ABC1234", "SP"},
        {"ABC-1234 SP", "ABC1234", "SP"}, {"ABC1D23", "ABC1D23", ""},     {" ABC-1234/ ", "ABC1234", ""},
        {"AB-1234/SP", nullptr, nullptr}, {"ABC-12345/SP", nullptr, nullptr}, {"ABC-D234/SP", nullptr, nullptr},
        {"ABC-1DD3/SP", nullptr, nullptr}, {"ABC-1234/XX", nullptr, nullptr}, {"", nullptr, nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        const std::optional<TPlacaVeiculo> p = PlacaVeiculo(QString::fromLatin1(c.texto));
        ASSERT_EQ(p.has_value(), c.placa != nullptr);
        if (!p)
            continue;
        EXPECT_EQ(p->placa, QLatin1String(c.placa));
        EXPECT_EQ(p->UF, QLatin1String(c.uf));
        EXPECT_EQ(PlacaVeiculo(TextoPlacaCadastro(*p))->placa, p->placa);   // the register's form reads back
    }
    EXPECT_EQ(TextoPlacaCadastro({QStringLiteral("ABC1D23"), QStringLiteral("RJ")}), u"ABC-1D23/RJ"_s);
    EXPECT_TRUE(PlacaEmBranco(QStringLiteral("   -    /  ")));
    EXPECT_FALSE(PlacaEmBranco(QStringLiteral("A  -    /  ")));
}

// The field's text as stored and the stored text as the field shows it:
// the register's form for a plate of either kind, blank for none, any other
// text as it stands (the field's check refuses it).
TEST(PlacaVeiculo, FieldAndStoredForms)
{
    const struct {
        const char *digitado, *gravado;
    } casos[] = {
        {"ABC-1D23/SP", "ABC-1D23/SP"}, {"abc-1234/rj", "ABC-1234/RJ"}, {"   -    /  ", ""}, {"ABC-1   /  ", "ABC-1   /"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(Q(PlacaGravada(QString::fromLatin1(c.digitado))), Q(QString::fromLatin1(c.gravado))) << c.digitado;
    // Stored by the old mask, a Mercosul plate read back whole; a cut one as it stands.
    EXPECT_EQ(Q(PlacaExibida("ABC1D23 SP")), Q(QString("ABC-1D23/SP")));
    EXPECT_EQ(Q(PlacaExibida("ABC-1   /D2")), Q(QString("ABC-1   /D2")));
    EXPECT_EQ(Q(PlacaExibida("")), Q(QString()));
}
