/*
 * Looks values up in constexpr tables to turn tax situation values into text and back. Tables with
 * one code per row get both functions from a macro list; the two ICMS tables are wired by hand
 * because they read from a separate column.
 */
#include "fiscal/codes/codes_tax_situation.h"

#include "fiscal/codes/codes_tax_situation_tables.h"

namespace pcnConversao {

PCN_TAX_SITUATION_CODE_PAIRS(PCN_DEFINE_CODE_PAIR)

QString CSTICMSToStr(TpcnCSTIcms t)
{
    return EnumeradoToStr(t, tables::CSTIcms);
}

TpcnCSTIcms StrToCSTICMS(bool &ok, const QString &s)
{
    return StrToEnumerado(ok, s, tables::CSTIcms, &tables::CstIcmsRow::read);
}

QString CSOSNIcmsToStr(TpcnCSOSNIcms t)
{
    return EnumeradoToStr(t, tables::CSOSNIcms);
}

TpcnCSOSNIcms StrToCSOSNIcms(bool &ok, const QString &s)
{
    return StrToEnumerado(ok, s, tables::CSOSNIcms, &tables::CsosnRow::read);
}

QString CSTICMSToStrTagPos(TpcnCSTIcms t)
{
    // Naming a column replaces the default `code`, so cstPart10 gives "10a" here, not "10".
    return EnumeradoToStr(t, tables::CSTIcms, &tables::CstIcmsRow::tagPos);
}

QString CSOSNToStrTagPos(TpcnCSOSNIcms t)
{
    return EnumeradoToStr(t, tables::CSOSNIcms, &tables::CsosnRow::tagPos);
}

QString CSOSNToStrID(TpcnCSOSNIcms t)
{
    return EnumeradoToStr(t, tables::CSOSNIcms, &tables::CsosnRow::id);
}

} // namespace pcnConversao
