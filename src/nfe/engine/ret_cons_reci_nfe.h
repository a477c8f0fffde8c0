// Reader of the receipt-query answer (retConsReciNFe): the answer's fields
// and, once the batch is processed (104), one protocol per document. The
// list is never emptied by the reader. Never raises.
//
//   TRetConsReciDFe r(QStringLiteral("NFe"));
//   r.Leitor.Arquivo = answer;
//   if (r.LerXML() && r.cStat == 104)
//       for (const TProtDFeCollectionItem &p : r.ProtDFe) attach(p.chDFe, p.XMLprotDFe);
#pragma once

#include "fiscal/codes/codes_document.h"
#include "fiscal/core/date_time.h"
#include "fiscal/core/fis_object_list.h"
#include "fiscal/xml/xml_reader.h"
#include "nfe/engine/ret_cabecalho.h"

#include <QString>

// The protocol of one document of the batch.
struct TProtDFeCollectionItem {
    // The protocol's Id attribute.
    QString Id;
    pcnConversao::TpcnTipoAmbiente tpAmb = pcnConversao::taProducao;
    QString verAplic;
    // The document's access key.
    QString chDFe;
    TDateTime dhRecbto;
    QString nProt;
    // Digest value the authority computed.
    QString digVal;
    int cStat = 0;
    QString xMotivo;
    int cMsg = 0;
    QString xMsg;
    // The protocol element, whole.
    QString XMLprotDFe;
};
class TProtDFeCollection : public TFisObjectList<TProtDFeCollectionItem> {};

class TRetConsReciDFe : public TRetCabecalho {
public:
    explicit TRetConsReciDFe(const QString &AtagGrupoMsg) : tagGrupoMsg(AtagGrupoMsg) {}

    bool LerXML();

    pcnLeitor::TLeitor Leitor;
    // Suffix of the element names ("NFe").
    QString tagGrupoMsg;
    QString nRec;
    int cMsg = 0;
    QString xMsg;
    TProtDFeCollection ProtDFe;
};
