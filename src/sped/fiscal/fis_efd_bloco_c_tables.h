// Internal to the block-C writer: what its table files share (the
// gates by period and layout version, the owner's hooks, the list checks)
// and the field lists of each file's records for FieldNames.
#pragma once

#include "sped/common/sped_record_table.h"
#include "sped/fiscal/fis_efd_bloco_c_class.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <type_traits>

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
bool FieldNamesConsumer(const W &w, const QString &code, QStringList &names);
bool FieldNamesPrinter(const W &w, const QString &code, QStringList &names);
bool FieldNamesUtilities(const W &w, const QString &code, QStringList &names);
bool FieldNamesSat(const W &w, const QString &code, QStringList &names);

// --- What the groups under C001 beside C100 share ---

// The situation code of a record, "00" to "08".
template <class R>
QString CodSitDe(const W &, const R &r)
{
    return CodSitToStr(r.COD_SIT);
}

// The one C001, parent of the groups' top-level lists.
inline TRegistroC001 *UltimoC001(const W &w, QStringView) { return w.RegistroC001(); }

// A list of a record type that the declarant's profile should not have:
// "O Registro<code>" and `resto`, whose "%s" names the profile.
void ForaDoPerfil(W &w, int count, QStringView code, TFisIndPerfil perfil, QStringView resto);
inline constexpr QStringView kSaida =
    u", não deve ser gerado em movimentações de saída, no %s, conforme ATO COTEPE 09/08";
inline constexpr QStringView kEntradaSaida =
    u", não deve ser gerado em movimentações de entrada nem saída, no %s , conforme ATO COTEPE 09/08";
template <class P, class L>
void SaidaPerfilA(W &w, const P &, const L &list, QStringView code)
{
    ForaDoPerfil(w, list.Count(), code, pfPerfilA, kSaida);
}
template <class P, class L>
void SaidaPerfilB(W &w, const P &, const L &list, QStringView code)
{
    ForaDoPerfil(w, list.Count(), code, pfPerfilB, kSaida);
}
template <class P, class L>
void EntradaSaidaPerfilA(W &w, const P &, const L &list, QStringView code)
{
    ForaDoPerfil(w, list.Count(), code, pfPerfilA, kEntradaSaida);
}
template <class P, class L>
void EntradaSaidaPerfilB(W &w, const P &, const L &list, QStringView code)
{
    ForaDoPerfil(w, list.Count(), code, pfPerfilB, kEntradaSaida);
}

// A list of C001 is emptied once written (a group writer's last step),
// when the write it is part of is whole.
template <class P, class L>
void EsvaziaDeC001(W &w, P &, L &list)
{
    if constexpr (std::is_same_v<P, TRegistroC001>)
        SpedRecords::WhenWritten(w, [&list] { list.Clear(); });
}

} // namespace FisEFDBloco_C_Class

// A writer of a record type below C100 whose table is r<code>::Table.
#define FIS_EFD_BLOCO_C_DEFINE_WRITER(code, parent, check)                  \
    void TBloco_C::WriteRegistro##code(TRegistro##parent &AParent)          \
    {                                                                       \
        check(*this, AParent, AParent.Registro##code, u"" #code);           \
        SpedRecords::WriteRecords(*this, AParent.Registro##code, r##code::Table); \
    }
// A writer of a group's record type; the lists of C001 are emptied once written.
#define FIS_EFD_BLOCO_C_DEFINE_GROUP_WRITER(code, parent, check)                  \
    void TBloco_C::WriteRegistro##code(TRegistro##parent &AParent)                \
    {                                                                             \
        check(*this, AParent, AParent.Registro##code, u"" #code);                 \
        SpedRecords::WriteRecords(*this, AParent.Registro##code, r##code::Table); \
        EsvaziaDeC001(*this, AParent, AParent.Registro##code);                    \
    }
// A creator of a group's record type, appending to the record `parent` gives:
// Without that parent, "O registro C370 deve ser filho do registro C350, e não existe nenhum C350 pai!".
#define FIS_EFD_BLOCO_C_DEFINE_GROUP_NEW(prefix, code, parent) \
    TRegistro##code *TBloco_C::prefix##code##New() { return parent(*this, u"" #code)->Registro##code.New(); }
// One term of a FieldNames<group> function: names takes the record's field names when code_ is its code.
#define FIS_EFD_BLOCO_C_FIELD_NAMES(code, ...) SpedRecords::FieldNamesIf(w, code_, r##code::Table, names) ||
