/*
 * Turns the enumeration values of the blocks into the codes of the layout, and texts back into PIS
 * and COFINS situations. The tables are indexed by the value itself, so their order must follow
 * the enumerations in the header. Outside its table a value raises, gives an empty text or gives
 * its own number, depending on the converter. The way back searches the same kind of table from
 * the start.
 */
#include "sped/contrib/fis_epc_blocos.h"

#include "fiscal/txtfile/fis_txt_utils.h"
#include "sped/common/sped_code_table.h"

#include <iterator>
#include <stdexcept>

namespace FisEPCBlocos {

namespace {

// Values 1 and 2 share "002", so the code alone does not tell vlVersao101 from vlVersao200.
constexpr QStringView CodVer[] = {u"001", u"002", u"002", u"003", u"004", u"005", u"006"};
constexpr QStringView CodSitF[] = {u"00", u"02", u"99"};
constexpr QStringView CodCont[] = {u"01", u"02", u"03", u"04", u"31", u"32", u"51",
                                   u"52", u"53", u"54", u"70", u"71", u"72", u"99"};
constexpr QStringView IndTipCoop[] = {u"01", u"02", u"03", u"04", u"05", u"06", u"99"};
constexpr QStringView TabCodAjBaseCalc[] = {u"01", u"02", u"21", u"41", u"42"};
constexpr QStringView IndicadorApropAjuste[] = {u"01", u"02", u"03"};
// The empty last entry belongs to tfNenhum (6), which therefore counts as inside the table and
// gives an empty text, not "6".
constexpr QStringView IndFrt[] = {u"0", u"1", u"2", u"3", u"4", u"9", u""};

using SpedRecords::CodeOf;
using SpedRecords::InTable;

// The code of a value; outside the table the converter's error.
template <std::size_t N>
QString CodeOrRaise(const QStringView (&codes)[N], int ordinal, const char *enumeration)
{
    // The check must come before the indexing: a cast can put any int into these enumerations, as
    // TFisCodVer(7) does with a table that ends at 6.
    if (!InTable(codes, ordinal))
        throw std::runtime_error(std::string("Valor informado inválido para ser convertido em ") + enumeration);
    return codes[ordinal].toString();
}

// Returns the position of the first equal code as the enumeration value: "50" is at index 10,
// stpisOperCredExcRecTribMercInt.
template <class E, std::size_t N>
E FirstEqual(const QStringView (&codes)[N], const QString &text)
{
    for (std::size_t i = 0; i < N; ++i)
        if (codes[i] == text)
            return E(i);
    // No match falls to the last value, so this suits only tables whose last entry stands for
    // "none".
    return E(N - 1);
}

} // namespace

QString CodVerToStr(TFisCodVer AValue) { return CodeOrRaise(CodVer, AValue, "TFisCodVer"); }

// No table and no range check: 8 gives "08", and 12 would give "12".
QString CodSitToStr(TFisCodSit AValue) { return QStringLiteral("%1").arg(int(AValue), 2, 10, QChar(u'0')); }

QString CodSitFToStr(TFisCodSitF AValue) { return CodeOrRaise(CodSitF, AValue, "TFisCodSitF"); }

QString OrigemProcessoToStr(TFisOrigemProcesso AValue) { return CodeOf(FisOrigemProcessoStr, AValue); }

QString IndAJToStr(TFisIndAJ AValue) { return QString::number(int(AValue)); }

QString CodContToStr(TFisCodCont AValue) { return CodeOrRaise(CodCont, AValue, "TFisCodCont"); }

QString IndTipCoopToStr(TFisIndTipCoop AValue) { return CodeOrRaise(IndTipCoop, AValue, "TFisIndTipCoop"); }

QString TabCodAjBaseCalcToStr(TFisTabCodAjBaseCalcContrib AValue)
{
    return CodeOrRaise(TabCodAjBaseCalc, AValue, "TFisTabCodAjBaseCalcContrib");
}

QString IndicadorApropAjusteToStr(TFisIndicadorApropAjuste AValue)
{
    return CodeOrRaise(IndicadorApropAjuste, AValue, "TFisIndicadorApropAjuste");
}

QString CstPisToStr(TFisCstPis AValue) { return CodeOf(FisTXTUtils::CstPis, AValue); }

QString CstCofinsToStr(TFisCstCofins AValue) { return CodeOf(FisTXTUtils::CstCofins, AValue); }

QString CstPisCofinsToStr(TFisCstPisCofins AValue) { return CodeOf(FisTXTUtils::CstPisCofins, AValue); }

// Two values give "300", csticms300 and sticmsSimplesNacionalImune, so a search by code could not
// tell them apart.
QString CstIcmsToStr(TFisCstIcms AValue) { return CodeOf(FisTXTUtils::CstIcms, AValue); }

QString CstIpiToStr(TFisCstIpi AValue) { return CodeOf(FisTXTUtils::CstIpi, AValue); }

TFisCstPis StrToCstPis(const QString &AValue) { return FirstEqual<TFisCstPis>(FisTXTUtils::CstPis, AValue); }

TFisCstCofins StrToCstCofins(const QString &AValue)
{
    return FirstEqual<TFisCstCofins>(FisTXTUtils::CstCofins, AValue);
}

QString IndTipoOperToStr(TFisIndTipoOper AValue) { return QString::number(int(AValue)); }

QString IndFrtToStr(TFisIndFrt AValue)
{
    // A value outside gives its number and does not raise: 12 becomes "12".
    return InTable(IndFrt, AValue) ? IndFrt[AValue].toString() : QString::number(int(AValue));
}

} // namespace FisEPCBlocos
