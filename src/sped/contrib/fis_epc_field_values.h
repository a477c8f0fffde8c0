// The value functions that the record tables of blocks A, D, F and I share,
// named by the member they read (the codes of the CST, credit base, credit
// origin, process origin and situation fields; a number from a member of
// any numeric kind), and the rows of a process reference (NUM_PROC,
// IND_PROC), the same in every record of that kind, and of one contribution.
//
//   F(TFisCstPis, CST_PIS, "t", CodigoCST_PIS<&R::CST_PIS>, nullptr)      // "01" .. "99", empty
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

template <auto M>
QString CodigoCST_PIS(const TFisTXTClass &, const OwnerOf<M> &r)
{
    return CstPisToStr(r.*M);
}

template <auto M>
QString CodigoCST_COFINS(const TFisTXTClass &, const OwnerOf<M> &r)
{
    return CstCofinsToStr(r.*M);
}

// bccVazio empty, else the ordinal in two digits.
template <auto M>
QString CodigoNatBcCred(const TFisTXTClass &, const OwnerOf<M> &r)
{
    const int n = int(r.*M);
    return n == bccVazio ? QString() : QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
}

// "0", "1", empty.
template <auto M>
QString CodigoIndOrigCred(const TFisTXTClass &, const OwnerOf<M> &r)
{
    static constexpr QStringView Codes[] = {u"0", u"1", u""};
    return SpedRecords::CodeOf(Codes, r.*M);
}

// "1", "3", "9", empty.
template <auto M>
QString CodigoOrigemProcesso(const TFisTXTClass &, const OwnerOf<M> &r)
{
    return OrigemProcessoToStr(r.*M);
}

// "00" to "08": every situation through CodSitToStr.
template <auto M>
QString CodigoSituacao(const TFisTXTClass &, const OwnerOf<M> &r)
{
    return CodSitToStr(r.*M);
}

// The member as a real number: an empty Variant counts as 0.
template <auto M>
double Numero(const TFisTXTClass &, const OwnerOf<M> &r)
{
    const auto &v = r.*M;
    using V = std::remove_cvref_t<decltype(v)>;
    if constexpr (std::is_same_v<V, QVariant>)
        return v.toDouble();
    else if constexpr (std::is_same_v<V, Currency>)
        return v.ToDouble();
    else
        return double(v);
}

} // namespace FisEPCFieldValues

// One contribution (T: PIS or COFINS) as most records carry it: the CST,
// the base, the rate in four decimals, the amount.
#define FIS_EPC_CONTRIBUICAO_FIELDS(F, T)                                                           \
    F(FisEPCFieldValues::TCst##T, CST_##T, "t", CodigoCST_##T<&R::CST_##T>, nullptr)                \
    F(Currency, VL_BC_##T, "m2", nullptr, nullptr)                                                  \
    F(Currency, ALIQ_##T, "d4", nullptr, nullptr)                                                   \
    F(Currency, VL_##T, "m2", nullptr, nullptr)

// A process reference of blocks A, D and F: the number as set, the origin's
// code ("1", "3", "9", empty).
#define FIS_EPC_PROCESSO_FIELDS(F)                                                              \
    F(QString, NUM_PROC, "t", nullptr, nullptr)                                                 \
    F(TFisOrigemProcesso, IND_PROC, "t", FisEPCFieldValues::CodigoOrigemProcesso<&R::IND_PROC>, nullptr)
