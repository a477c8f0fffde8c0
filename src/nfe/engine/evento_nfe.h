// The batch of fiscal events and its request message envEvento: each event
// is written as an evento element (Id "ID" + type code + key + sequence)
// with its infEvento, its type's detEvento fields and, when its signature
// values are set, its Signature. Bad values become alert lines.
//
//   TEventoNFe lote;
//   lote.idLote = 1;
//   lote.Versao = "1.00";
//   TInfEvento &ev = lote.Evento.New()->InfEvento;
//   ev.chNFe = key; ev.CNPJ = cnpj; ev.dhEvento = Now(); ev.nSeqEvento = 1;
//   ev.tpEvento = pcnConversao::teCancelamento;
//   ev.detEvento.nProt = prot; ev.detEvento.xJust = "Venda registrada em duplicidade";
//   if (!lote.GerarXML()) report(lote.Gerador.ListaDeAlertas);
//   send(lote.Gerador.ArquivoFormatoXML);
#pragma once

#include "fiscal/core/fis_object_list.h"
#include "fiscal/xml/signature.h"
#include "fiscal/xml/xml_writer.h"
#include "nfe/engine/inf_evento.h"
#include "nfe/engine/ret_inf_evento.h"

#include <QString>

#include <cstdint>

struct TInfEventoCollectionItem {
    TInfEvento InfEvento;
    // The event's signature values.
    pcnSignature::TSignature signature;
    // The authority's result for this event.
    TRetInfEvento RetInfEvento;
    // Text of the signed event.
    QString XML;
};
class TInfEventoCollection : public TFisObjectList<TInfEventoCollectionItem> {};

class TEventoNFe {
public:
    // Writes envEvento into Gerador.ArquivoFormatoXML; true when no alert
    // was raised. Sets each event's id.
    bool GerarXML();

    pcnGerador::TGerador Gerador;
    // Batch number (up to 15 digits).
    int64_t idLote = 0;
    TInfEventoCollection Evento;
    // Event layout version: versao of envEvento, evento, detEvento and verEvento.
    QString Versao;

private:
    void GerarEvento(TInfEventoCollectionItem &item);
    void GerarAutor(const TInfEvento &ev);
    void GerarDetalhe(const TInfEvento &ev);
    void GerarDestinatarioEPEC(const TInfEvento &ev);
    // CPF or CNPJ of the digits by their count, with the check-digit alert;
    // nothing for another count.
    void GerarCNPJouCPF(const QString &digitos, const QString &idCNPJ, const QString &idCPF,
                        const QString &descricao);
    void GerarCamposAutor(const TDetEvento &det, bool tpAutorFixo);
    // A date-time with the UTC offset of the state of cUF.
    QString DataHoraUTC(TDateTime dataHora, int cUF) const;
};
