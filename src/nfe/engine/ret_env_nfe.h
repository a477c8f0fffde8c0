// Reader of the answer to a batch of documents (retEnviNFe): the answer's
// fields and, for an asynchronous batch, its receipt. A synchronous answer
// carries protNFe instead, which the batch service reads with the
// protocol-query reader. Never raises.
//
//   TretEnvNFe r;
//   r.Leitor.Arquivo = answer;
//   if (r.LerXml() && r.cStat == 103) query(r.infRec.nRec);
#pragma once

#include "fiscal/codes/codes_document.h"
#include "fiscal/core/date_time.h"
#include "fiscal/xml/xml_reader.h"
#include "nfe/engine/ret_cabecalho.h"

#include <QString>

// Receipt of an asynchronous batch.
struct TInfREC {
    QString nRec;
    TDateTime dhRecbto;
    // Mean processing time, in seconds.
    int tMed = 0;
};

class TretEnvNFe : public TRetCabecalho {
public:
    bool LerXml();

    pcnLeitor::TLeitor Leitor;
    TInfREC infRec;
};
