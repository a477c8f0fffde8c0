/*
 * Checks the obligations written into a block E and the due date they carry. The first test builds
 * a small block for each row of a table, runs GeraObrigacoes on it and compares the records,
 * flattened to text lines, and the warnings with the expected ones. The second calls the date
 * function directly with month ends that are easy to get wrong.
 */
#include "fiscalfiles/sped_obligations.h"

#include "fiscal/core/currency.h"
#include "sped/fiscal/fis_efd_bloco_e_class.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace FisEFDBloco_E;

namespace {

// An obligation as the line shows it: COD_OR VL_OR DT_VCTO COD_REC MES_REF.
template <class TLista>
QStringList Obrigacoes(const TLista &lista)
{
    QStringList out;
    for (int i = 0; i < lista.Count(); ++i) {
        const auto *o = lista.Items(i);
        int a, m, d;
        DecodeDate(o->DT_VCTO, a, m, d);
        // The first arg fills %1 and %2 together, and each later call fills the lowest number
        // left, so the calls must keep this order. An empty COD_REC leaves two blanks in a row, as
        // in "10/06/2024  052024".
        out << u"%1 %2 %3/%4/%5 %6 %7"_s.arg(o->COD_OR, QString::number(o->VL_OR.ToDouble()))
                   .arg(d, 2, 10, QLatin1Char('0'))
                   .arg(m, 2, 10, QLatin1Char('0'))
                   .arg(a)
                   .arg(o->COD_REC, o->MES_REF);
        // The text line does not show IND_PROC, so it is checked here for each record.
        EXPECT_EQ(o->IND_PROC, FisEFDBlocos::opNenhum);
    }
    return out;
}

// The defaults stand for an informant in SP with no ST revenue code, so a case names only what it
// varies.
TRecolhimento Config(int dia, const QString &codigo, const QString &codigoST = {}, const QString &uf = u"SP"_s)
{
    return TRecolhimento{.diaVencimento = dia, .codReceita = codigo, .codReceitaST = codigoST, .uf = uf};
}

} // namespace

TEST(SpedObligations, OneObligationPerAmountToPayDueInTheNextMonth)
{
    // Each row gives the amounts, the state of the E200, the settings, and then the expected E116
    // lines, E250 lines and warnings. A code of one blank must count as missing. Day 31 must
    // become 30, as June is the month after the period. The last row writes two E250 without a
    // code and expects a single warning.
    const struct {
        const char *nome;
        double recolher, debEsp, recolherST, debEspST;
        QString ufST;
        TRecolhimento r;
        QStringList e116, e250, avisos;
    } casos[] = {
        {"ICMS to pay", 18.9, 0, 0, 0, u"SP"_s, Config(10, u"046-2"_s),
         {u"000 18.9 10/06/2024 046-2 052024"_s}, {}, {}},
        {"nothing to pay", 0, 0, 0, 0, u"SP"_s, Config(10, u"046-2"_s), {}, {}, {}},
        {"special debits too", 10, 2.5, 0, 0, u"SP"_s, Config(20, u"046-2"_s),
         {u"000 10 20/06/2024 046-2 052024"_s, u"090 2.5 20/06/2024 046-2 052024"_s}, {}, {}},
        {"a due day past the month's end", 1, 0, 0, 0, u"SP"_s, Config(31, u"1"_s),
         {u"000 1 30/06/2024 1 052024"_s}, {}, {}},
        {"no revenue code", 5, 0, 0, 0, u"SP"_s, Config(10, u" "_s),
         {u"000 5 10/06/2024  052024"_s}, {},
         {u"E116: código de receita (COD_REC) não informado; preencha \"COD. REC. ICMS\" em D. COMPLEMENTAR, na linha "
          u"\"E116 DIA VENC.\", e grave os dados complementares."_s}},
        {"ST to pay to the own state and to another", 0, 0, 7, 0, u"SP"_s,
         Config(10, u"046-2"_s, u"063-2"_s), {},
         {u"002 7 10/06/2024 063-2 052024"_s}, {}},
        {"ST to another state without its code", 0, 0, 7, 1, u"RJ"_s, Config(10, u"046-2"_s),
         {}, {u"999 7 10/06/2024  052024"_s, u"090 1 10/06/2024  052024"_s},
         {u"E250: código de receita (COD_REC) não informado; preencha \"COD. REC. ST\" em D. COMPLEMENTAR, na linha "
          u"\"E116 DIA VENC.\", e grave os dados complementares."_s}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        FisEFDBloco_E_Class::TBloco_E b;
        // GeraObrigacoes reaches the periods through the E001, so it has to exist before the call.
        b.RegistroE001New()->IND_MOV = FisEFDBlocos::imComDados;
        TRegistroE100 *e100 = b.RegistroE100New();
        e100->DT_INI = EncodeDate(2024, 5, 1);
        e100->DT_FIN = EncodeDate(2024, 5, 31);
        e100->RegistroE110.VL_ICMS_RECOLHER = Currency::FromDouble(c.recolher);
        e100->RegistroE110.DEB_ESP = Currency::FromDouble(c.debEsp);
        // Stays null in the cases without ST, and the last check then compares an empty list.
        TRegistroE210 *e210 = nullptr;
        // The E200 depends on recolherST alone, so a row with only debEspST set would not test the
        // special debits.
        if (c.recolherST > 0) {
            TRegistroE200 *e200 = b.RegistroE200New();
            e200->UF = c.ufST;
            // The E250 takes its due date and month from the E200, not from the E100, so the
            // period is copied.
            e200->DT_INI = e100->DT_INI;
            e200->DT_FIN = e100->DT_FIN;
            e210 = b.RegistroE210New();
            e210->VL_ICMS_RECOL_ST = Currency::FromDouble(c.recolherST);
            e210->DEB_ESP_ST = Currency::FromDouble(c.debEspST);
        }
        const TObrigacoes o = GeraObrigacoes(b, c.r);
        EXPECT_EQ(o.avisos, c.avisos);
        // Only the number of records named is compared; their names are not checked.
        EXPECT_EQ(o.semCodigo.size(), c.avisos.size());
        EXPECT_EQ(Obrigacoes(e100->RegistroE110.RegistroE116), c.e116);
        EXPECT_EQ(e210 ? Obrigacoes(e210->RegistroE250) : QStringList(), c.e250);
    }
}

TEST(SpedObligations, TheDueDayOfTheNextMonth)
{
    // December runs into the next year, day 30 is cut to 29 in the February of a leap year, and
    // day 0 is raised to 1.
    EXPECT_EQ(VencimentoObrigacao(EncodeDate(2024, 12, 31), 10), EncodeDate(2025, 1, 10));
    EXPECT_EQ(VencimentoObrigacao(EncodeDate(2024, 1, 31), 30), EncodeDate(2024, 2, 29));
    EXPECT_EQ(VencimentoObrigacao(EncodeDate(2023, 1, 31), 0), EncodeDate(2023, 2, 1));
}
