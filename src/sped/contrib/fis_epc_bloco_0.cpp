/*
 * Answers whether a block 0 list already holds a record with a given key, so that a caller can
 * avoid adding a duplicate; each search hands its own list and key to a shared helper and changes
 * nothing.
 */
#include "sped/contrib/fis_epc_bloco_0.h"

namespace FisEPCBloco_0 {

using SpedRecords::Localiza;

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

bool TRegistro0400List::LocalizaRegistro(const QString &pCOD_NAT) const
{
    return Localiza(*this, &TRegistro0400::COD_NAT, pCOD_NAT);
}

bool TRegistro0500List::LocalizaRegistro(const QString &pCOD_CTA) const
{
    return Localiza(*this, &TRegistro0500::COD_CTA, pCOD_CTA);
}

} // namespace FisEPCBloco_0
