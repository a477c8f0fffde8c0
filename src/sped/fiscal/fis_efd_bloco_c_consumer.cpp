// The tables of the consumer sales notes of block C (C300 to C390), their
// creators with the parent checks, and the profile check the groups share.
#include "sped/fiscal/fis_efd_bloco_c_class.h"

#include "sped/fiscal/fis_efd_bloco_c_tables.h"
#include "sped/fiscal/fis_efd_tables.h"

#include <stdexcept>

namespace FisEFDBloco_C_Class {

using namespace SpedRecords;
using FisEFDTables::UltimoDe;

// Reports a list that is filled although the file has the given profile. An empty list or another
// profile returns early, so two C310 under pfPerfilA give one message and the same two under
// pfPerfilB give none.
void ForaDoPerfil(W &w, int count, QStringView code, TFisIndPerfil perfil, QStringView resto)
{
    if (count == 0 || Registro0000(w).IND_PERFIL != perfil)
        return;
    // The condition is a fixed false because the test was made above. Whatever is not pfPerfilA is
    // named PerfilB, so callers should pass only one of those two.
    w.Check(false, QStringLiteral("O Registro%1%2").arg(code, resto),
            {perfil == pfPerfilA ? QStringLiteral("PerfilA") : QStringLiteral("PerfilB")});
}

namespace {

// The platform's general exception class, as FisEFDTables::PaiInexistente raises.
[[noreturn]] void SemPai(const char16_t *message)
{
    // toStdString encodes as UTF-8, which keeps the accented letters of the message.
    throw std::runtime_error(QString::fromUtf16(message).toStdString());
}

// c is the code of the record being created, so the error names that record and not C350.
TRegistroC350 *UltimoC350(const W &w, QStringView c) { return UltimoDe(w.RegistroC001()->RegistroC350, c, u"C350"); }
// Looks for the C350 first, so a C380 with neither ancestor is told about the missing C350, not
// the C370.
TRegistroC370 *UltimoC370(const W &w, QStringView c) { return UltimoDe(UltimoC350(w, c)->RegistroC370, c, u"C370"); }

TRegistroC300 *PaiC310(const W &w, QStringView) { return UltimoDe(w.RegistroC001()->RegistroC300, u"C310", u"C300"); }
TRegistroC300 *PaiC320(const W &w, QStringView) { return UltimoDe(w.RegistroC001()->RegistroC300, u"C320", u"C300"); }

// The C300 is tested by hand before Last() is used on its list; UltimoDe then covers a missing
// C320 with the shorter message.
TRegistroC320 *PaiC321(const W &w, QStringView)
{
    const TRegistroC300List &resumos = w.RegistroC001()->RegistroC300;
    if (resumos.Count() == 0)
        SemPai(u"O registro C321 deve ser filho de um registro C320 filho de um registro C300, e não existe nenhum "
               u"C300 pai!");
    return UltimoDe(resumos.Last()->RegistroC320, u"C321", u"C320");
}

// Walks down from the last C300 one level at a time, and each level has its own message, so the
// error names the highest missing ancestor. Only the last branch is searched: a C321 under an
// earlier C320 does not count.
TRegistroC321 *PaiC330(const W &w, QStringView)
{
    const TRegistroC300List &resumos = w.RegistroC001()->RegistroC300;
    if (resumos.Count() == 0)
        SemPai(u"O registro C330 deve ser filho de um registro C321 filho de um registro C320 filho de um registro "
               u"C300, e não existe nenhum C300 pai!");
    const TRegistroC320List &analiticos = resumos.Last()->RegistroC320;
    if (analiticos.Count() == 0)
        SemPai(u"O registro C330 deve ser filho do registro C321 filho de um registro C320, e não existe nenhum C320 "
               u"pai!");
    return UltimoDe(analiticos.Last()->RegistroC321, u"C330", u"C321");
}

// The arguments are the record, its parent and then its children: two for PARENT2, one for PARENT
// and none for LIST.
FIS_EFD_PARENT2_TABLE(C300, C001, C310, C320)
FIS_EFD_LIST_TABLE(C310, C300)
FIS_EFD_PARENT_TABLE(C320, C300, C321)
FIS_EFD_PARENT_TABLE(C321, C320, C330)
FIS_EFD_LIST_TABLE(C330, C321)
FIS_EFD_PARENT2_TABLE(C350, C001, C370, C390)
FIS_EFD_PARENT_TABLE(C370, C350, C380)
FIS_EFD_LIST_TABLE(C380, C370)
FIS_EFD_LIST_TABLE(C390, C350)

} // namespace

FIS_EFD_BLOCO_C_CONSUMER_NEW(FIS_EFD_BLOCO_C_DEFINE_GROUP_NEW)
FIS_EFD_BLOCO_C_CONSUMER_WRITERS(FIS_EFD_BLOCO_C_DEFINE_GROUP_WRITER)

bool FieldNamesConsumer(const W &w, const QString &code_, QStringList &names)
{
    // As with the complements, false is the answer for a code outside this group.
    return FIS_EFD_BLOCO_C_CONSUMER_WRITERS(FIS_EFD_BLOCO_C_FIELD_NAMES)
           false;
}

} // namespace FisEFDBloco_C_Class
