// Internal to the block-C writer: the values its three table files share
// (codes of the coded fields, variants as numbers, the handlers' flags and
// gates) and the writers of a group and of a child list.
#pragma once

#include "sped/common/sped_record_table.h"
#include "sped/contrib/fis_epc_bloco_c_class.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace FisEPCBloco_C_Class {

using W = TBloco_C;

// The writer's private state the tables read and set.
struct TBlocoCAccess {
    static std::array<bool, 5> &Nulos(W &w) { return w.fNulos; }
    static const std::array<bool, 5> &Nulos(const W &w) { return w.fNulos; }
};

// The record type of a member pointer.
template <class>
struct TMemberOf;
template <class R, class T>
struct TMemberOf<T R::*> {
    using Record = R;
};
template <auto Member>
using RecordOf = typename TMemberOf<decltype(Member)>::Record;

inline bool DesdeDia(const W &w, int year, int month, int day) { return w.DT_INI() >= EncodeDate(year, month, day); }

// A variant's number: an empty one is zero; a text that is no number raises.
double VariantNumber(const QVariant &v);

// --- Codes of the coded fields ---

inline QString CstText(TFisCstPis v) { return CstPisToStr(v); }
inline QString CstText(TFisCstCofins v) { return CstCofinsToStr(v); }
inline QString CstText(TFisCstIcms v) { return CstIcmsToStr(v); }
inline QString CstText(TFisCstIpi v) { return CstIpiToStr(v); }

template <auto Member>
QString Cst(const W &, const RecordOf<Member> &r)
{
    return CstText(r.*Member);
}

template <auto Member>
QString CodSit(const W &, const RecordOf<Member> &r)
{
    return CodSitToStr(r.*Member);
}

template <auto Member>
QString Processo(const W &, const RecordOf<Member> &r)
{
    return OrigemProcessoToStr(r.*Member);
}

// bccVazio empty, else the ordinal in two digits.
template <auto Member>
QString NatBcCred(const W &, const RecordOf<Member> &r)
{
    const int n = int(r.*Member);
    return n == bccVazio ? QString() : QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
}

// A variant written as an amount.
template <auto Member>
double Numero(const W &, const RecordOf<Member> &r)
{
    return VariantNumber(r.*Member);
}

// An integer written as an amount.
template <auto Member>
double Real(const W &, const RecordOf<Member> &r)
{
    return double(r.*Member);
}

// --- Writers ---

// A group of an establishment: its list written, then emptied (a list
// whose type is gated off stays as it is).
template <class L, class R>
void WriteGroup(W &w, L &list, const SpedRecords::TSpedRecordTable<W, R> &t)
{
    if (t.Gate && !t.Gate(w))
        return;
    SpedRecords::WriteRecords(w, list, t);
    list.Clear();
}

} // namespace FisEPCBloco_C_Class

// The writers of the lists of one table file.
#define FIS_EPC_BLOCO_C_DEFINE_GROUP(code)                               \
    void TBloco_C::WriteRegistro##code(TRegistroC010 &AParent)           \
    {                                                                    \
        WriteGroup(*this, AParent.Registro##code, r##code::Table);       \
    }
#define FIS_EPC_BLOCO_C_DEFINE_WRITER(code, parent)                                  \
    void TBloco_C::WriteRegistro##code(TRegistro##parent &AParent)                   \
    {                                                                                \
        SpedRecords::WriteRecords(*this, AParent.Registro##code, r##code::Table);    \
    }
