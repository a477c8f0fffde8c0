// The parties of a document: issuer (`TEmit`), issue by the tax authority
// (`TAvulsa`), recipient (`TDest`), pick-up and delivery places (`TRetirada`,
// `TEntrega`) and those authorised to download the XML (`autXML`).
//
//   nfe.Emit.CNPJCPF = "12345678000195";
//   nfe.Emit.EnderEmit.xMun = "CURITIBA";      // cPais 1058, xPais "BRASIL"
//   nfe.autXML.New()->CNPJCPF = "12345678909";
#pragma once

#include "fiscal/codes/codes_document.h"
#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"
#include "fiscal/core/fis_object_list.h"

#include <QString>

// The address fields of the issuer and of the recipient.
struct TEnderecoNFe {
    QString xLgr;
    QString nro;
    QString xCpl;
    QString xBairro;
    int cMun = 0;        // IBGE municipality code
    QString xMun;
    QString UF;
    int CEP = 0;
    int cPais = 0;       // 1058 in a document's addresses (set by TNFe)
    QString xPais;       // "BRASIL" in a document's addresses (set by TNFe)
    QString fone;
};

struct TenderEmit : TEnderecoNFe {};
struct TenderDest : TEnderecoNFe {};

// Issuer (emit).
struct TEmit {
    QString CNPJCPF;     // CNPJ, or CPF of a person issuer
    QString xNome;
    QString xFant;
    TenderEmit EnderEmit;
    QString IE;          // state registration, or "ISENTO"
    QString IEST;        // state registration as tax substitute
    QString IM;          // municipal registration
    QString CNAE;        // written only with IM
    pcnConversao::TpcnCRT CRT = pcnConversao::crtRegimeNormal;
};

// Issue by the tax authority (avulsa); written only when CNPJ is not blank.
struct TAvulsa {
    QString CNPJ;
    QString xOrgao;
    QString matr;
    QString xAgente;
    QString fone;
    QString UF;
    QString nDAR;
    TDateTime dEmi;
    Currency vDAR;
    QString repEmi;
    TDateTime dPag;
};

// Recipient (dest).
struct TDest {
    QString CNPJCPF;     // the digit count tells CNPJ from CPF
    QString idEstrangeiro;
    QString xNome;
    TenderDest EnderDest;
    pcnConversao::TpcnindIEDest indIEDest = pcnConversao::inContribuinte;
    QString IE;
    QString ISUF;        // SUFRAMA registration
    QString IM;
    QString Email;
};

// The fields of the pick-up and of the delivery place; each is written
// only when its xLgr is not blank.
struct TLocalNFe {
    QString CNPJCPF;
    QString xNome;
    QString xLgr;
    QString nro;
    QString xCpl;
    QString xBairro;
    int cMun = 0;
    QString xMun;
    QString UF;
    int CEP = 0;
    int cPais = 0;
    QString xPais;
    QString fone;
    QString Email;
    QString IE;
};

struct TRetirada : TLocalNFe {};
struct TEntrega : TLocalNFe {};

// One person or company authorised to download the document's XML.
struct TautXMLCollectionItem {
    QString CNPJCPF;
};

class TautXMLCollection : public TFisObjectList<TautXMLCollectionItem> {};
