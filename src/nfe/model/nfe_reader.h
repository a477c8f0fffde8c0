// The NF-e/NFC-e XML reader (`TNFeR`): reads the text of one document, bare
// (root NFe) or authorised (root nfeProc with protNFe), into a TNFe. Every
// group is found by searching for its tag, so attribute order, single
// quotes, blanks around values and a wrapping nfeProc do not matter. It
// never validates: an absent group leaves the model as it was, an absent
// field inside a present group reads as empty or zero, an unknown code as
// its table's value for not found.
//
//   TNFe nfe;
//   TNFeR r(nfe);
//   r.Leitor.Arquivo = xml;
//   r.LerXml();          // raises for a missing Id or version, a bad date
//   nfe.Ide.nNF; nfe.Det[0].Prod.xProd; nfe.procNFe.nProt;
#pragma once

#include "fiscal/xml/xml_reader.h"

#include <QChar>
#include <QString>

class TNFe;
struct TDetCollectionItem;
struct TProd;
struct TImposto;
struct TEnderecoNFe;
struct TLocalNFe;

namespace pcnNFeR {

class TNFeR {
public:
    // The document is not owned; it must outlive the reader.
    explicit TNFeR(TNFe &AOwner);
    TNFeR(const TNFeR &) = delete;
    TNFeR &operator=(const TNFeR &) = delete;

    // Reads Leitor.Arquivo into NFe; always true. Raises std::runtime_error
    // "Não encontrei o atributo: Id" / "...: versao" for a missing Id or
    // version of infNFe, EConvertError for a malformed date, item number,
    // retTransp cMunFG or forDia dia; what was read before stays.
    bool LerXml();

    // The caller puts the XML text into Leitor.Arquivo.
    pcnLeitor::TLeitor Leitor;
    TNFe &NFe;

private:
    // Layout version read from infNFe (2.00 when not above zero).
    double Versao() const;

    // Frame, identification and parties (nfe_reader.cpp)
    void LerIde();
    void LerIdeNFref();
    void LerEmit();
    void LerAvulsa();
    void LerDest();
    void LerEndereco(TEnderecoNFe &ender);
    void LerLocal(const QString &tag, TLocalNFe &local);
    void LerautXML();

    // Items, products and item taxes (nfe_reader_det.cpp)
    void LerDet();
    void LerItem(TDetCollectionItem &item);
    void LerProd(TProd &prod);
    void LerProdDI(TProd &prod);
    void LerProddetExport(TProd &prod);
    void LerProdVeicProd(TProd &prod);
    void LerProdComb(TProd &prod);
    void LerImposto(TImposto &imposto);
    void LerImpostoICMS(TImposto &imposto);
    void LerImpostoIPI(TImposto &imposto);

    // Totals, transport, payment and closing groups (nfe_reader_closing.cpp)
    void LerTotal();
    void LerTransp();
    void LerCobr();
    void Lerpag();
    void LerInfIntermed();
    void LerInfAdic();
    void LerExporta();
    void LerCompra();
    void LerCana();
    void LerinfRespTec();
    void LerSignature();
    void LerInfNFeSupl();
    void LerProtNFe();

    // The document's quote: '"' when the text holds versao=" anywhere, else '\''.
    QChar FAspas = u'"';
};

} // namespace pcnNFeR

using pcnNFeR::TNFeR;
