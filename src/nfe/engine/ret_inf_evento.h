// The authority's result for one event (an infEvento of retEvento): code,
// reason, protocol and registration time, as the event answer reader reads
// them and as the event service merges them into its events.
//
//   const TRetInfEvento &r = reader.retEvento[0].RetInfEvento;
//   if (r.cStat == 135) protocol = r.nProt;
#pragma once

#include "fiscal/codes/codes_document.h"
#include "fiscal/codes/codes_event.h"
#include "fiscal/core/date_time.h"
#include "fiscal/core/fis_object_list.h"

#include <QString>

// A key still pending, named by the answer.
struct TchNFePendCollectionItem {
    QString ChavePend;
};
class TchNFePendCollection : public TFisObjectList<TchNFePendCollectionItem> {};

struct TRetInfEvento {
    QString Id;
    // Full name of the stored procEventoNFe file (set by the event service).
    QString NomeArquivo;
    pcnConversao::TpcnTipoAmbiente tpAmb = pcnConversao::taProducao;
    QString verAplic;
    int cOrgao = 0;
    int cStat = 0;
    QString xMotivo;
    QString chNFe;
    pcnConversao::TpcnTpEvento tpEvento = pcnConversao::teNaoMapeado;
    QString xEvento;
    int nSeqEvento = 0;
    // The recipient's CNPJ, or CPF.
    QString CNPJDest;
    QString emailDest;
    int cOrgaoAutor = 0;
    TDateTime dhRegEvento;
    QString nProt;
    TchNFePendCollection chNFePend;
    // The result's infEvento element.
    QString XML;
};
