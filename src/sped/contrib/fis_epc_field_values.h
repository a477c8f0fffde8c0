// The value functions that the record tables of the EFD PIS/COFINS blocks
// share, named by the member they read (the codes of the CST, credit base,
// credit origin, process origin and situation fields; a number from a
// Variant, an integer or a Currency), and the rows of a process reference
// (NUM_PROC, IND_PROC) and of one contribution, alike in many records.
//
//   F(TFisCstPis, CST_PIS, "t", Cst<&R::CST_PIS>, nullptr)                // "01" .. "99", empty
//   F(QVariant, VL_DOC, "m2", Numero<&R::VL_DOC>, nullptr)               // an empty Variant as 0,00
//   #define FIS_EPC_D111_FIELDS(F) FIS_EPC_PROCESSO_FIELDS(F)             // "|D111|123|1|"
#pragma once

#include "fiscal/core/currency.h"
#include "fiscal/txtfile/fis_txt_class.h"
#include "sped/common/sped_code_table.h"
#include "sped/contrib/fis_epc_blocos.h"

#include <QString>
#include <QVariant>

#include <type_traits>

namespace FisEPCFieldValues {

using namespace FisEPCBlocos;

// The CST types by the contribution's name, for the rows of the PIS and COFINS twins.
using TCstPIS = TFisCstPis;
using TCstCOFINS = TFisCstCofins;

template <class M>
struct MemberOwner;
template <class C, class V>
struct MemberOwner<V C::*> {
    using type = C;
};
// The record type of a member pointer.
template <auto M>
using OwnerOf = typename MemberOwner<decltype(M)>::type;

inline QString CstText(TFisCstPis v) { return CstPisToStr(v); }
inline QString CstText(TFisCstCofins v) { return CstCofinsToStr(v); }
inline QString CstText(TFisCstIcms v) { return CstIcmsToStr(v); }
inline QString CstText(TFisCstIpi v) { return CstIpiToStr(v); }
inline QString CstText(TFisCstPisCofins v) { return CstPisCofinsToStr(v); }

// A CST of PIS, COFINS, ICMS, IPI or both contributions (block I).
template <auto M>
QString Cst(const TFisTXTClass &, const OwnerOf<M> &r)
{
    return CstText(r.*M);
}

// "00" to "08": every situation through CodSitToStr.
template <auto M>
QString CodSit(const TFisTXTClass &, const OwnerOf<M> &r)
{
    return CodSitToStr(r.*M);
}

// "1", "3", "9", empty.
template <auto M>
QString Processo(const TFisTXTClass &, const OwnerOf<M> &r)
{
    return OrigemProcessoToStr(r.*M);
}

// bccVazio empty, else the ordinal in two digits.
template <auto M>
QString NatBcCred(const TFisTXTClass &, const OwnerOf<M> &r)
{
    const int n = int(r.*M);
    return n == bccVazio ? QString() : QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
}

// "0", "1", empty.
template <auto M>
QString IndOrigCred(const TFisTXTClass &, const OwnerOf<M> &r)
{
    static constexpr QStringView Codes[] = {u"0", u"1", u""};
    return SpedRecords::CodeOf(Codes, r.*M);
}

// A Variant's number: an empty or null one is 0; a text that is no number
// raises EConvertError.
double VariantNumber(const QVariant &v);

// The member as a real number (a Variant by VariantNumber): an amount of a
// Variant or an integer member.
template <auto M>
double Numero(const TFisTXTClass &, const OwnerOf<M> &r)
{
    const auto &v = r.*M;
    using V = std::remove_cvref_t<decltype(v)>;
    if constexpr (std::is_same_v<V, QVariant>)
        return VariantNumber(v);
    else if constexpr (std::is_same_v<V, Currency>)
        return v.ToDouble();
    else
        return double(v);
}

template <auto M>
double Real(const TFisTXTClass &w, const OwnerOf<M> &r)
{
    return Numero<M>(w, r);
}

} // namespace FisEPCFieldValues

// One contribution (T: PIS or COFINS) as most records carry it: the CST,
// the base, the rate in four decimals, the amount.
#define FIS_EPC_CONTRIBUICAO_FIELDS(F, T)                                                           \
    F(FisEPCFieldValues::TCst##T, CST_##T, "t", Cst<&R::CST_##T>, nullptr)                \
    F(Currency, VL_BC_##T, "m2", nullptr, nullptr)                                                  \
    F(Currency, ALIQ_##T, "d4", nullptr, nullptr)                                                   \
    F(Currency, VL_##T, "m2", nullptr, nullptr)

// A process reference of blocks A, D and F: the number as set, the origin's
// code ("1", "3", "9", empty).
#define FIS_EPC_PROCESSO_FIELDS(F)                                                              \
    F(QString, NUM_PROC, "t", nullptr, nullptr)                                                 \
    F(TFisOrigemProcesso, IND_PROC, "t", FisEPCFieldValues::Processo<&R::IND_PROC>, nullptr)
