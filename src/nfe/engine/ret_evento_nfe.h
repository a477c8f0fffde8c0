// Reader of the answer to an event batch (retEnvEvento, or a single
// retEvento) and of a stored event document (procEventoNFe, which holds
// the event itself before its result). Never raises: LerXml answers false
// when neither element is there or reading fails.
//
//   TRetEventoNFe r;
//   r.Leitor.Arquivo = answer;
//   if (r.LerXml() && r.cStat == 128)
//       for (const TRetInfEventoCollectionItem &i : r.retEvento) use(i.RetInfEvento);
#pragma once

#include "fiscal/codes/codes_document.h"
#include "fiscal/core/fis_object_list.h"
#include "fiscal/xml/signature.h"
#include "fiscal/xml/xml_reader.h"
#include "nfe/engine/inf_evento.h"
#include "nfe/engine/ret_cabecalho.h"
#include "nfe/engine/ret_inf_evento.h"

#include <QString>

#include <cstdint>

struct TRetInfEventoCollectionItem {
    TRetInfEvento RetInfEvento;
};
class TRetInfEventoCollection : public TFisObjectList<TRetInfEventoCollectionItem> {};

// cStat 128: the batch was processed. The answer carries no cUF nor dhRecbto.
class TRetEventoNFe : public TRetCabecalho {
public:
    bool LerXml();

    pcnLeitor::TLeitor Leitor;
    int64_t idLote = 0;
    int cOrgao = 0;
    TRetInfEventoCollection retEvento;
    // The event itself, when the text is a procEventoNFe.
    TInfEvento InfEvento;
    // That event's signature values.
    pcnSignature::TSignature signature;
    // Set by the reader's user.
    QString XML;

private:
    void LerEvento();
    // The answer element ARaiz (retEnvEvento or retEvento).
    void LerRetorno(const QString &ARaiz);
};
