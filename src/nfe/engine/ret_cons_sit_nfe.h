// Reader of the protocol-query answer (retConsSitNFe): the answer's fields,
// the authorisation protocol (for the confirmed, denied and cancelled
// codes), the old-style cancellation block and one event answer per
// procEventoNFe it carries. Never raises: LerXml answers false when the
// element is absent (fields unchanged) or reading fails.
//
//   TRetConsSitNFe r;
//   r.Leitor.Arquivo = answer;
//   if (r.LerXml() && r.cStat == 100) stored = r.XMLprotNFe;
//   for (const TRetEventoNFeCollectionItem &e : r.procEventoNFe) use(e.RetEventoNFe);
#pragma once

#include "fiscal/codes/codes_document.h"
#include "fiscal/core/date_time.h"
#include "fiscal/core/fis_object_list.h"
#include "fiscal/xml/xml_reader.h"
#include "nfe/engine/ret_cabecalho.h"
#include "nfe/engine/ret_evento_nfe.h"
#include "nfe/model/prot_nfe.h"

#include <QString>

// Old-style cancellation result inside a query answer (infCanc).
struct TRetCancNFe {
    QString versao;
    pcnConversao::TpcnTipoAmbiente tpAmb = pcnConversao::taProducao;
    TDateTime dhRecbto;
    int cStat = 0;
    int cUF = 0;
    QString chNFE;
    QString verAplic;
    QString nProt;
    QString xMotivo;
};

struct TRetEventoNFeCollectionItem {
    TRetEventoNFe RetEventoNFe;
};
class TRetEventoNFeCollection : public TFisObjectList<TRetEventoNFeCollectionItem> {};

class TRetConsSitNFe : public TRetCabecalho {
public:
    bool LerXml();

    pcnLeitor::TLeitor Leitor;
    // The key the answer names.
    QString chNfe;
    QString nRec;
    TProcNFe protNFe;
    // The protNFe element, whole.
    QString XMLprotNFe;
    TRetCancNFe retCancNFe;
    // Rebuilt on every read.
    TRetEventoNFeCollection procEventoNFe;
};
