#include "fiscalfiles/sped_fiscal_rules.h"

#include "fiscalfiles/typed_dates.h"
#include "fiscal/core/currency.h"
#include "fiscal/core/date_format.h"
#include "platform/db/z_query.h"

namespace {

struct TVersaoSpeed {
    int de[3], ate[3]; // year, month, day; ate[0] 0: no end
    const char *codigo;
};

// The layouts the writer knows, the newest last; it stands for every later period too.
constexpr TVersaoSpeed kVersoes[] = {
    {{2009, 1, 1}, {2009, 12, 31}, "002"}, {{2010, 1, 1}, {2010, 12, 31}, "003"},
    {{2011, 1, 1}, {2011, 12, 31}, "004"}, {{2012, 1, 1}, {2012, 6, 30}, "005"},
    {{2012, 7, 1}, {2012, 12, 31}, "006"}, {{2013, 1, 1}, {2013, 12, 31}, "007"},
    {{2014, 1, 1}, {2014, 12, 31}, "008"}, {{2015, 1, 1}, {2015, 12, 31}, "009"},
    {{2016, 1, 1}, {2016, 12, 31}, "010"}, {{2017, 1, 1}, {2017, 12, 31}, "011"},
    {{2018, 1, 1}, {2018, 12, 31}, "012"}, {{2019, 1, 1}, {2019, 12, 31}, "013"},
    {{2020, 1, 1}, {2020, 12, 31}, "014"}, {{2021, 1, 1}, {0, 0, 0}, "015"},
};

// The last day the newest layout was made for.
const TDateTime kFimDaVersaoMaisNova = EncodeDate(2021, 12, 31);

} // namespace

QString fVersaoSpeed(TDateTime ini, TDateTime fim)
{
    const TDateTime i = DateOf(ini), f = DateOf(fim);
    for (const TVersaoSpeed &v : kVersoes) {
        if (i < EncodeDate(v.de[0], v.de[1], v.de[2]))
            continue;
        if (v.ate[0] != 0 && f > EncodeDate(v.ate[0], v.ate[1], v.ate[2]))
            continue;
        return QString::fromLatin1(v.codigo);
    }
    return QString();
}

QString fAvisoDoisLeiautes(TDateTime ini, TDateTime fim)
{
    const QString primeiro = fVersaoSpeed(ini, ini), ultimo = fVersaoSpeed(fim, fim);
    if (primeiro.isEmpty() || ultimo.isEmpty() || primeiro == ultimo)
        return QString();
    return QStringLiteral("Não foi possível gerar o arquivo: o período de %1 a %2 abrange dois leiautes: gere um "
                          "arquivo para cada ano.")
        .arg(FiscalFiles::TextoData(ini), FiscalFiles::TextoData(fim));
}

QString fAvisoVersao(TDateTime ini, TDateTime fim)
{
    if (DateOf(fim) <= kFimDaVersaoMaisNova || fVersaoSpeed(ini, fim).isEmpty())
        return QString();
    static const TFormatSettings brasil;
    return QStringLiteral("O arquivo leva a versão %1 do leiaute, a mais nova que o programa conhece; o período de "
                          "%2 a %3 pede uma versão posterior.")
        .arg(QString::fromLatin1(std::end(kVersoes)[-1].codigo), FormatDateTime(QStringLiteral("dd/mm/yyyy"), ini, brasil),
             FormatDateTime(QStringLiteral("dd/mm/yyyy"), fim, brasil));
}

bool pCorrigeDesconto(TZConnection &con, int codigoVenda)
{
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
    const Currency diferenca = (cabecalho - soma).Rounded(2);
    // No negative discount is stored.
    if (ultimo < diferenca || ultimo + diferenca < Currency())
        return false;
    TZQuery gravar(&con);
    gravar.SQL.Add(QStringLiteral("update NFCE_ITENS set VLR_DESC = :DESC where SEQ = :SEQ and COD_CAPA_NF = :C"));
    gravar.ParamByName(QStringLiteral("DESC")).SetAsCurrency((ultimo + diferenca));
    gravar.ParamByName(QStringLiteral("SEQ")).SetAsInteger(seq);
    gravar.ParamByName(QStringLiteral("C")).SetAsInteger(codigoVenda);
    gravar.ExecSQL();
    return true;
}
