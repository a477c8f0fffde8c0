// One fiscal event as the engine holds it: the common fields (`TInfEvento`)
// and the details of its type (`TDetEvento`). The event batch writes it as
// infEvento/detEvento; the answer reader fills it back from a stored
// procEventoNFe.
//
//   TInfEvento ev;
//   ev.chNFe = key;                         // cOrgao() now gives the key's state
//   ev.tpEvento = pcnConversao::teCancelamento;
//   ev.detEvento.nProt = "135150001686732";
//   ev.detEvento.xJust = "Venda registrada em duplicidade";
//   ev.TipoEvento();                        // "110111"
//   ev.DescEvento();                        // "Cancelamento"
#pragma once

#include "fiscal/codes/codes_document.h"
#include "fiscal/codes/codes_event.h"
#include "fiscal/codes/codes_nfe_layout.h"
#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"
#include "fiscal/core/fis_object_list.h"

#include <QString>

// Recipient of a contingency pre-authorisation (EPEC).
struct TDestEvento {
    QString UF;
    QString CNPJCPF;
    QString idEstrangeiro;
    QString IE;
};

// One item of an extension request.
struct TitemPedidoCollectionItem {
    int numItem = 0;
    Currency qtdeItem;
};
class TitemPedidoCollection : public TFisObjectList<TitemPedidoCollectionItem> {};

// One party the interested-party event authorises.
struct TautXMLEventoCollectionItem {
    QString CNPJCPF;
};
class TautXMLEventoCollection : public TFisObjectList<TautXMLEventoCollectionItem> {};

class TDetEvento {
public:
    // Stored when an empty condition of use is assigned.
    static QString CondicoesDeUsoCCe();

    QString versao;
    QString descEvento;
    QString xCorrecao;
    const QString &xCondUso() const { return FxCondUso; }
    // An empty text stores CondicoesDeUsoCCe().
    void SetxCondUso(const QString &value);
    QString nProt;
    QString xJust;
    int cOrgaoAutor = 0;
    pcnConversao::TpcnTipoAutor tpAutor = pcnConversao::taEmpresaEmitente;
    QString verAplic;
    QString chNFeRef;
    TDateTime dhEmi;
    pcnConversao::TpcnTipoNFe tpNF = pcnConversao::tnEntrada;
    QString IE;
    TDestEvento dest;
    Currency vNF;
    Currency vICMS;
    Currency vST;
    TitemPedidoCollection itemPedido;
    QString idPedidoCancelado;
    TDateTime dhEntrega;
    QString nDoc;
    QString xNome;
    double latGPS = 0;
    double longGPS = 0;
    QString hashComprovante;
    TDateTime dhHashComprovante;
    QString nProtEvento;
    TautXMLEventoCollection autXML;
    pcnConversao::TAutorizacao tpAutorizacao = pcnConversao::taNaoPermite;

private:
    QString FxCondUso;
};

class TInfEvento {
public:
    // The printed title of a type ("Não Definido" for a type without one).
    static QString DescricaoTipoEvento(pcnConversao::TpcnTpEvento TipoEvento);

    QString id;  // computed by the batch writer
    pcnConversao::TpcnTipoAmbiente tpAmb = pcnConversao::taProducao;
    // Author's CNPJ or CPF; empty: the writer takes the CNPJ of the key.
    QString CNPJ;
    // The stored code when not 0, else the key's first two digits (0 when
    // they are no number).
    int cOrgao() const;
    void SetcOrgao(int value) { FcOrgao = value; }
    QString chNFe;
    TDateTime dhEvento;
    pcnConversao::TpcnTpEvento tpEvento = pcnConversao::teNaoMapeado;
    int nSeqEvento = 0;
    QString versaoEvento;
    TDetEvento detEvento;

    // Short description of tpEvento; empty for a type without one.
    QString DescEvento() const;
    // The six-digit code of tpEvento; empty when there is none.
    QString TipoEvento() const;

private:
    int FcOrgao = 0;
};
