// The in-memory NF-e/NFC-e document (`TNFe`). The root owns its whole tree:
// every group exists from construction and is never absent, only empty;
// every repeating group is an owning list that grows through New. The model
// holds values only; sizes, codes and conditions are the writer's.
//
//   TNFe nfe;
//   nfe.infNFe.Versao = 4.00;
//   nfe.Ide.modelo = 65;
//   TDetCollectionItem *item = nfe.Det.New();
//   item->Prod.cProd = "001";
//   item->Prod.vProd = Currency(10);
//   nfe.pag.New()->vPag = Currency(10);
#pragma once

#include "nfe/model/nfe_closing.h"
#include "nfe/model/nfe_det.h"
#include "nfe/model/nfe_ide.h"
#include "nfe/model/nfe_pag.h"
#include "nfe/model/nfe_parties.h"
#include "nfe/model/nfe_totals.h"
#include "nfe/model/nfe_transp.h"
#include "nfe/model/prot_nfe.h"

#include "fiscal/xml/signature.h"

class TNFe {
public:
    // IBGE code of Brazil, the country of both addresses of a new document.
    static constexpr int kCodigoBrasil = 1058;

    // Creates every group; infNFe.Versao is 0, and EnderEmit and EnderDest
    // get cPais 1058 and xPais "BRASIL".
    TNFe();
    TNFe(const TNFe &) = delete;
    TNFe &operator=(const TNFe &) = delete;

    TInfNFe infNFe;
    TIde Ide;
    TEmit Emit;
    TAvulsa Avulsa;
    TDest Dest;
    TRetirada Retirada;
    TEntrega Entrega;
    TautXMLCollection autXML;    // at most 10 in the layout
    TDetCollection Det;          // at most 990 in the layout
    TTotal Total;
    TTransp Transp;
    TCobr Cobr;
    TpagCollection pag;
    TinfIntermed infIntermed;
    TInfAdic InfAdic;
    TExporta exporta;
    TCompra compra;
    TCana cana;
    TinfNFeSupl infNFeSupl;
    pcnSignature::TSignature signature;
    TProcNFe procNFe;
    TinfRespTec infRespTec;
};
