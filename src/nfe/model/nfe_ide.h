// The document's frame (`TInfNFe`: Id and layout version) and its
// identification group (`TIde`) with the referenced documents (`NFref`).
//
//   TNFe nfe;
//   nfe.infNFe.GetVersao();                 // 2.00 until a version is set
//   nfe.Ide.modelo = 65;
//   nfe.Ide.NFref.New()->refNFe = key;      // one referenced NF-e
#pragma once

#include "fiscal/codes/codes_document.h"
#include "fiscal/codes/codes_nfe_layout.h"
#include "fiscal/codes/codes_payment_transport.h"
#include "fiscal/core/date_time.h"
#include "fiscal/core/fis_object_list.h"

#include <QString>

// Id attribute and layout version of infNFe.
class TInfNFe {
public:
    QString ID;          // "NFe" + the 44-digit access key; set by the XML writer
    double Versao = 0;   // layout version as stored; 0 until set

    // The version every layout test reads: Versao, or 2.00 when not above zero.
    double GetVersao() const;
    // The version attribute text: versao="4.00" (two decimals, "." always).
    QString VersaoStr() const;
};

// A referenced model 1/1A paper invoice; filled when nNF > 0.
struct TRefNF {
    int cUF = 0;
    QString AAMM;        // year and month of issue
    QString CNPJ;
    int modelo = 0;
    int serie = 0;
    int nNF = 0;
};

// A referenced rural producer's invoice; filled when nNF > 0.
struct TRefNFP {
    int cUF = 0;
    QString AAMM;
    QString CNPJCPF;
    QString IE;
    QString modelo;      // a text here, unlike TRefNF
    int serie = 0;
    int nNF = 0;
};

// A referenced fiscal-printer coupon; filled when nCOO is not empty.
struct TRefECF {
    pcnConversao::TpcnECFModRef modelo = pcnConversao::ECFModRefVazio;
    QString nECF;
    QString nCOO;
};

// One referenced document; the writer writes every kind filled in it.
struct TNFrefCollectionItem {
    QString refNFe;      // access key of an NF-e
    QString refCTe;      // access key of a CT-e
    TRefNF RefNF;
    TRefNFP RefNFP;
    TRefECF RefECF;
};

class TNFrefCollection : public TFisObjectList<TNFrefCollectionItem> {};

// Identification (ide).
struct TIde {
    int cUF = 0;         // IBGE code of the issuer's state
    int cNF = 0;         // numeric code of the key; 0: drawn when the key is built
    QString natOp;
    pcnConversao::TpcnIndicadorPagamento indPag = pcnConversao::ipVista;
    int modelo = 0;      // 55 NF-e, 65 NFC-e
    int serie = 0;
    int nNF = 0;
    TDateTime dEmi;
    TDateTime dSaiEnt;
    TDateTime hSaiEnt;   // layouts before 3.00
    pcnConversao::TpcnTipoNFe tpNF = pcnConversao::tnEntrada;
    pcnConversao::TpcnDestinoOperacao idDest = pcnConversao::doInterna;
    int cMunFG = 0;
    int cMunFGIBS = 0;   // municipality of the IBS/CBS taxable event; 0: not written
    TNFrefCollection NFref;
    pcnConversao::TpcnTipoImpressao tpImp = pcnConversao::tiSemGeracao;
    pcnConversao::TpcnTipoEmissao tpEmis = pcnConversao::teNormal;
    int cDV = 0;         // check digit of the key; set by the XML writer
    pcnConversao::TpcnTipoAmbiente tpAmb = pcnConversao::taProducao;
    pcnConversao::TpcnFinalidadeNFe finNFe = pcnConversao::fnNormal;
    QString tpNFDebito;  // two digits, with finNFe 6; empty: not written
    QString tpNFCredito; // two digits, with finNFe 5; empty: not written
    pcnConversao::TpcnConsumidorFinal indFinal = pcnConversao::cfNao;
    pcnConversao::TpcnPresencaComprador indPres = pcnConversao::pcNao;
    pcnConversao::TindIntermed indIntermed = pcnConversao::iiSemOperacao;
    pcnConversao::TpcnProcessoEmissao procEmi = pcnConversao::peAplicativoContribuinte;
    QString verProc;     // version of the issuing program
    TDateTime dhCont;    // entry into contingency
    QString xJust;       // reason for contingency
};
