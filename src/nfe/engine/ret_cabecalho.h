// The fields every answer of the authority opens with (versao, tpAmb,
// verAplic, cStat, xMotivo, cUF, dhRecbto): the base of the answer readers,
// read by one function, and held once by the web-service base for its
// services. A field the answer does not carry stays at its default.
//
//   TRetCabecalho c;
//   c.LerCabecalho(leitor, "retConsStatServ");   // leitor.Grupo holds the answer
//   c.cStat;                                     // 107
#pragma once

#include "fiscal/codes/codes_document.h"
#include "fiscal/core/date_time.h"

#include <QString>

#include <stdexcept>

namespace pcnLeitor {
class TLeitor;
}

struct TRetCabecalho {
    QString versao;
    pcnConversao::TpcnTipoAmbiente tpAmb = pcnConversao::taProducao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    TDateTime dhRecbto;

    // Reads the seven fields from the reader's current group; versao is the
    // attribute of the element ARaiz. A malformed dhRecbto raises EConvertError.
    void LerCabecalho(pcnLeitor::TLeitor &ALeitor, const QString &ARaiz);
};

// Runs an answer reader's body: what the XML reader raises for a malformed
// field (std::runtime_error, EConvertError among them) or a level out of
// range answers false; any other failure goes through.
template <class F>
bool LerResposta(F &&ALer)
{
    try {
        return ALer();
    } catch (const std::runtime_error &) {
        return false;
    } catch (const std::out_of_range &) {
        return false;
    }
}
