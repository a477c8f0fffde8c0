/*
 * Finds a period's layout code in a fixed table of day ranges, words the refusals for periods that
 * cross layouts or run past the table, and makes a sale's item discounts add up to its header's.
 * The two refusals rest on that table and do not overlap: a last day past its end has no code,
 * which silences the one about two layouts. The discount correction works on the database alone,
 * reading the items and then rewriting the last one's discount.
 */
#include "fiscalfiles/sped_fiscal_rules.h"

#include "fiscalfiles/typed_dates.h"
#include "fiscal/core/currency.h"
#include "platform/db/z_query.h"

namespace {

struct TVersaoSpeed {
    int de[3], ate[3]; // year, month, day; ate[0] 0: no end
    const char *codigo;
};

// The layouts the writer knows, each for its days; from 2013 one a year,
// 016 (2022) to 020 (2026) after the practical guide's tables.
constexpr TVersaoSpeed kVersoes[] = {
    {{2009, 1, 1}, {2009, 12, 31}, "002"}, {{2010, 1, 1}, {2010, 12, 31}, "003"},
    {{2011, 1, 1}, {2011, 12, 31}, "004"}, {{2012, 1, 1}, {2012, 6, 30}, "005"},
    {{2012, 7, 1}, {2012, 12, 31}, "006"}, {{2013, 1, 1}, {2013, 12, 31}, "007"},
    {{2014, 1, 1}, {2014, 12, 31}, "008"}, {{2015, 1, 1}, {2015, 12, 31}, "009"},
    {{2016, 1, 1}, {2016, 12, 31}, "010"}, {{2017, 1, 1}, {2017, 12, 31}, "011"},
    {{2018, 1, 1}, {2018, 12, 31}, "012"}, {{2019, 1, 1}, {2019, 12, 31}, "013"},
    {{2020, 1, 1}, {2020, 12, 31}, "014"}, {{2021, 1, 1}, {2021, 12, 31}, "015"},
    {{2022, 1, 1}, {2022, 12, 31}, "016"}, {{2023, 1, 1}, {2023, 12, 31}, "017"},
    {{2024, 1, 1}, {2024, 12, 31}, "018"}, {{2025, 1, 1}, {2025, 12, 31}, "019"},
    {{2026, 1, 1}, {2026, 12, 31}, "020"},
};

// fAvisoSemLeiaute counts from this row, so the rows must stay in date order, and this one needs a
// real end date and a numeric code.
constexpr const TVersaoSpeed &kMaisNova = std::end(kVersoes)[-1];

} // namespace

QString fVersaoSpeed(TDateTime ini, TDateTime fim)
{
    // The time of day is dropped, or a period ending at 23:59 on a row's last day would fall
    // outside it.
    const TDateTime i = DateOf(ini), f = DateOf(fim);
    for (const TVersaoSpeed &v : kVersoes) {
        if (i < EncodeDate(v.de[0], v.de[1], v.de[2]))
            continue;
        // Both ends must fit the same row: 15/06/2012 to 15/07/2012 fails 005 by its end and 006
        // by its start, and gets no code.
        if (v.ate[0] != 0 && f > EncodeDate(v.ate[0], v.ate[1], v.ate[2]))
            continue;
        return QString::fromLatin1(v.codigo);
    }
    return QString();
}

QString fAvisoDoisLeiautes(TDateTime ini, TDateTime fim)
{
    const QString primeiro = fVersaoSpeed(ini, ini), ultimo = fVersaoSpeed(fim, fim);
    // A day outside the table has no code, so a period from 2008 into 2009 gets no message here.
    if (primeiro.isEmpty() || ultimo.isEmpty() || primeiro == ultimo)
        return QString();
    return QStringLiteral("Não foi possível gerar o arquivo: o período de %1 a %2 abrange dois leiautes: gere um "
                          "arquivo para cada ano.")
        .arg(FiscalFiles::TextoData(ini), FiscalFiles::TextoData(fim));
}

QString fAvisoSemLeiaute(TDateTime ini, TDateTime fim)
{
    const TDateTime fimDaMaisNova = EncodeDate(kMaisNova.ate[0], kMaisNova.ate[1], kMaisNova.ate[2]);
    if (DateOf(fim) <= fimDaMaisNova)
        return QString();
    // One version a year since 2013: the year of the period's end names the one it needs.
    int ano = 0, mes = 0, dia = 0;
    DecodeDate(fim, ano, mes, dia);
    // A period ending in March 2029 gives 20 + 2029 - 2026 = 23, padded below to 023.
    const int pedida = QString::fromLatin1(kMaisNova.codigo).toInt() + ano - kMaisNova.ate[0];
    return QStringLiteral("Não foi possível gerar o arquivo: o período de %1 a %2 pede a versão %3 do leiaute, "
                          "que o programa não conhece; a mais nova que ele conhece é a %4, até %5.")
        .arg(FiscalFiles::TextoData(ini), FiscalFiles::TextoData(fim),
             QStringLiteral("%1").arg(pedida, 3, 10, QChar(u'0')), QString::fromLatin1(kMaisNova.codigo),
             FiscalFiles::TextoData(fimDaMaisNova));
}

bool pCorrigeDesconto(TZConnection &con, int codigoVenda)
{
    // The join repeats the header's discount on the item rows, and the order by SEQ leaves the
    // item to correct in ultimo and seq when the loop ends.
    TZQuery itens(&con);
    itens.SQL.Add(QStringLiteral("select I.SEQ, I.VLR_DESC, C.DESC_VLR from NFCE_ITENS I join NFCE_CAPA C on "
                                 "C.CODIGO = I.COD_CAPA_NF where I.COD_CAPA_NF = :C order by I.SEQ"));
    itens.ParamByName(QStringLiteral("C")).SetAsInteger(codigoVenda);
    itens.Open();
    if (itens.IsEmpty())
        return false;
    Currency soma, ultimo, cabecalho;
    qint64 seq = 0;
    for (itens.First(); !itens.Eof(); itens.Next()) {
        ultimo = itens.FieldByName(QStringLiteral("VLR_DESC")).AsCurrency();
        soma += ultimo;
        seq = itens.FieldByName(QStringLiteral("SEQ")).AsInteger();
        cabecalho = itens.FieldByName(QStringLiteral("DESC_VLR")).AsCurrency();
    }
    // Compared and corrected in cents, as the amounts are shown.
    if (cabecalho.Rounded(2) == soma.Rounded(2))
        return false;
    // The sign is kept: 0.98 over three items of 0.33 gives -0.01, and the last drops to 0.32.
    // With 1.00 over 0.90 and 0.04 the 0.06 missing exceeds the last discount, and nothing is
    // written.
    const Currency diferenca = (cabecalho - soma).Rounded(2);
    // No negative discount is stored.
    if (ultimo < diferenca || ultimo + diferenca < Currency())
        return false;
    TZQuery gravar(&con);
    // SEQ is matched together with the sale's code, so that an item of the same SEQ in another
    // sale keeps its discount.
    gravar.SQL.Add(QStringLiteral("update NFCE_ITENS set VLR_DESC = :DESC where SEQ = :SEQ and COD_CAPA_NF = :C"));
    gravar.ParamByName(QStringLiteral("DESC")).SetAsCurrency((ultimo + diferenca));
    gravar.ParamByName(QStringLiteral("SEQ")).SetAsInteger(seq);
    gravar.ParamByName(QStringLiteral("C")).SetAsInteger(codigoVenda);
    gravar.ExecSQL();
    return true;
}
