/*
 * Finds records in the reference lists of block 0 by one key field. Most lookups pass their list,
 * a pointer to the key member and the wanted value to the same helper, so a new one needs only its
 * member; participants have a helper of their own. The two-argument forms of 0450 and 0460 return
 * a position as text and can search the wording instead of the code.
 */
#include "sped/fiscal/fis_efd_bloco_0.h"

namespace FisEFDBloco_0 {

using SpedRecords::Localiza;
using SpedRecords::Posicao;

bool TRegistro0150List::LocalizaRegistro(const QString &Value) const
{
    return SpedRecords::LocalizaParticipante(*this, Value);
}

bool TRegistro0190List::LocalizaRegistro(const QString &pUNID) const
{
    return Localiza(*this, &TRegistro0190::UNID, pUNID);
}

bool TRegistro0200List::LocalizaRegistro(const QString &pCOD_ITEM) const
{
    return Localiza(*this, &TRegistro0200::COD_ITEM, pCOD_ITEM);
}

bool TRegistro0206List::LocalizaRegistro(const QString &pCOD_COMB) const
{
    return Localiza(*this, &TRegistro0206::COD_COMB, pCOD_COMB);
}

bool TRegistro0300List::LocalizaRegistro(const QString &pCOD_IND_BEM) const
{
    return Localiza(*this, &TRegistro0300::COD_IND_BEM, pCOD_IND_BEM);
}

bool TRegistro0400List::LocalizaRegistro(const QString &pCOD_NAT) const
{
    return Localiza(*this, &TRegistro0400::COD_NAT, pCOD_NAT);
}

bool TRegistro0450List::LocalizaRegistro(const QString &pCOD_INF) const
{
    return Localiza(*this, &TRegistro0450::COD_INF, pCOD_INF);
}

QString TRegistro0450List::LocalizaRegistro(const QString &AValue, bool ABuscaTxt) const
{
    // Both members are QString, so the condition can choose between the two pointers; false
    // searches COD_INF.
    return Posicao(*this, ABuscaTxt ? &TRegistro0450::TXT : &TRegistro0450::COD_INF, AValue);
}

bool TRegistro0460List::LocalizaRegistro(const QString &pCOD_OBS) const
{
    return Localiza(*this, &TRegistro0460::COD_OBS, pCOD_OBS);
}

QString TRegistro0460List::LocalizaRegistro(const QString &AValue, bool ABuscaTxt) const
{
    return Posicao(*this, ABuscaTxt ? &TRegistro0460::TXT : &TRegistro0460::COD_OBS, AValue);
}

} // namespace FisEFDBloco_0
