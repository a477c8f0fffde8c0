// Internal to the block-C writer: what its three table files share (the
// gates by period and layout version, the owner's hooks, the list checks)
// and the field lists of each file's records for FieldNames.
#pragma once

#include "sped/common/sped_record_table.h"
#include "sped/fiscal/fis_efd_bloco_c_class.h"

#include <QString>
#include <QStringList>

namespace FisEFDBloco_C_Class {

using W = TBloco_C;
using FisEFDBloco_0::TRegistro0000;
using FisSped::TWriteRegistroEvent;

// The writer's private state the tables read and set.
struct TBlocoCAccess {
    static TBloco_COwner *Owner(const W &w) { return w.FOwner; }
    static bool &Abortar(W &w) { return w.fAbortarC100; }
    static void SetDocumento(W &w, TRegistroC100 *r) { w.fDocumento = r; }
};

// The layout version of block 0's 0000; raises EFisSPEDFiscalException
// when the writer has no block 0.
TFisCodVer CodVer(const W &w);
const TRegistro0000 &Registro0000(const W &w);
inline bool DesdeVersao(const W &w, TFisCodVer v) { return CodVer(w) >= v; }
inline bool DesdeDia(const W &w, int year, int month, int day) { return w.DT_INI() >= EncodeDate(year, month, day); }

// The hooks of a record type, when the owner has them.
SpedRecords::TSpedEvents Eventos(const W &w, TWriteRegistroEvent TEventsBloco_C::*before,
                                 TWriteRegistroEvent TEventsBloco_C::*line, TWriteRegistroEvent TEventsBloco_C::*after);

// Checks that run once before a list (the list's code names the record).
template <class P, class L>
void SemChecagem(W &, const P &, const L &, QStringView)
{
}
void Movimentacao(W &w, bool falha, QStringView code, QStringView movimentacao);
template <class L>
void SomenteEntrada(W &w, const TRegistroC100 &p, const L &list, QStringView code)
{
    Movimentacao(w, list.Count() > 0 && p.IND_OPER == tpSaidaPrestacao, code, u"saída");
}
template <class L>
void SomenteSaida(W &w, const TRegistroC100 &p, const L &list, QStringView code)
{
    Movimentacao(w, list.Count() > 0 && p.IND_OPER == tpEntradaAquisicao, code, u"entrada");
}

// The field lists of the records of each table file; false for another code.
bool FieldNamesDocumento(const W &w, const QString &code, QStringList &names);
bool FieldNamesComplementos(const W &w, const QString &code, QStringList &names);
bool FieldNamesItens(const W &w, const QString &code, QStringList &names);

} // namespace FisEFDBloco_C_Class

// A writer of a record type below C100 whose table is r<code>::Table.
#define FIS_EFD_BLOCO_C_DEFINE_WRITER(code, parent, check)                  \
    void TBloco_C::WriteRegistro##code(TRegistro##parent &AParent)          \
    {                                                                       \
        check(*this, AParent, AParent.Registro##code, u"" #code);           \
        SpedRecords::WriteRecords(*this, AParent.Registro##code, r##code::Table); \
    }
#define FIS_EFD_BLOCO_C_FIELD_NAMES(code, ...) \
    if (code_ == u"" #code) {                  \
        names = SpedRecords::FieldNames(w, r##code::Table); \
        return true;                           \
    }
