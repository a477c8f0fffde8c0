// The NF-e/NFC-e XML writer (`TNFeW`): turns one TNFe into the XML of the
// published layout (4.00, with the gates of 2.00 to 3.10), group by group
// through TGerador. Bad data never stops it: every breach is an alert line
// and the XML is written whole.
//
//   TNFeW w(nfe);
//   w.Opcoes.CamposFatObrigatorios = true;
//   bool semAlertas = w.GerarXml();
//   QString xml = w.Gerador.ArquivoFormatoXML;       // "<NFe xmlns=...>...</NFe>"
//   QStringList alertas = w.Gerador.ListaDeAlertas;
//
// Generating writes back into the model: infNFe.ID, Ide.cDV, Ide.cNF (-2
// when the key's code is eight zeros, so that they stay) and, before layout
// 3.10, Dest.indIEDest; items also get "SEM GTIN" and cEnq
// "999" where those are empty. A second generation gives the same bytes.
#pragma once

#include "fiscal/xml/field_value.h"
#include "fiscal/xml/tipo_campo.h"
#include "fiscal/xml/xml_writer.h"

#include <QString>
#include <QStringView>

class TConsultaMunicipios;
class TNFe;
struct TLocalNFe;

namespace pcnConversao {

// When the writer appends the document's signature block.
enum TpcnTagAssinatura : int { taSempre, taNunca, taSomenteSeAssinada, taSomenteParaNaoAssinada };
// When fields that avoid the authority's rejection 938 are written even at zero.
enum TForcarGeracaoTag : int { fgtNunca, fgtSomenteProducao, fgtSomenteHomologacao, fgtSempre };

} // namespace pcnConversao

namespace pcnNFeW {

// True when the XML text filter would give the field's text back unchanged:
// any value that is not a text (numbers, dates) and texts of printable ASCII
// without & < > " ', blanks at the ends or runs of blanks. Most fields are
// such, and skipping the filter for them is the writer's main saving.
bool DispensaFiltro(const FieldValue &valor);

// The NF-e writer's options (distinct from the XML writer's own options).
class TGeradorOpcoes {
public:
    bool GerarTagIPIparaNaoTributado = true;
    // Fill the text layout alongside the XML; the engine forces it off.
    bool GerarTXTSimultaneamente = false;
    // Look up missing municipality codes or names (AjustarMunicipioUF).
    bool NormatizarMunicipios = false;
    // Folder of the municipality lookup's cache file.
    QString PathArquivoMunicipios;
    // The lookup the normalisation asks; none: nothing is looked up.
    TConsultaMunicipios *Municipios = nullptr;
    pcnConversao::TpcnTagAssinatura GerarTagAssinatura = pcnConversao::taSomenteSeAssinada;
    // State-registration and SUFRAMA checks of the parties.
    bool ValidarInscricoes = false;
    bool ValidarListaServicos = false;
    // fat fields required from layout 4.00.
    bool CamposFatObrigatorios = true;
    pcnConversao::TForcarGeracaoTag ForcarGerarTagRejeicao938 = pcnConversao::fgtNunca;
};

// One row of a layout field table: the field as wCampo takes it.
struct TCampoLayout {
    QStringView ID;
    QStringView Tag;
    pcnConversao::TpcnTipoCampo Tipo;
    int Min;
    int Max;
    int Ocorrencias;
    QStringView Descricao;
};

// The row of a key field written as the key needs it: tcStr when the key
// holds an alphanumeric CNPJ's letters (pcnGerador::TipoCampoChave).
inline TCampoLayout ComTipoDaChave(TCampoLayout c, const QString &chave)
{
    c.Tipo = pcnGerador::TipoCampoChave(chave);
    return c;
}

class TNFeW {
public:
    // The document is not owned; it must outlive the writer.
    explicit TNFeW(TNFe &AOwner);
    TNFeW(const TNFeW &) = delete;
    TNFeW &operator=(const TNFeW &) = delete;

    // Writes the whole document into Gerador.ArquivoFormatoXML; true when no
    // alert was raised.
    bool GerarXml();
    // Writes again only what follows infNFe (infNFeSupl, the signature, the
    // closing tags, the protocol of an authorised document) after the infNFe
    // text of the last GerarXml, whose alerts stay: the same text and alerts
    // as a whole GerarXml when nothing but infNFeSupl and the signature
    // changed since. A whole GerarXml when there is no such text (none made
    // yet, the text layout on, the protocol added or removed, the text or
    // alerts changed since).
    bool GerarXmlFinal();

    // The municipality normalisation of the address groups; writes nothing.
    void AjustarMunicipioUF(QString &xUF, QString &xMun, int &cMun, int cPais, const QString &vxUF,
                            const QString &vxMun, int vcMun);

    // The 44 digits of the key built by the last generation.
    const QString &ChaveNFe() const { return FChaveNFe; }

    pcnGerador::TGerador Gerador;
    TNFe &NFe;
    TGeradorOpcoes Opcoes;
    // The technical responsible's code identifier and code (infRespTec).
    int IdCSRT = 0;
    QString CSRT;

private:
    // Where the last generation closed infNFe, for GerarXmlFinal: the
    // text's and the alerts' sizes then and at the end, and the state of the
    // XML writer then. Texto -1: nothing to build on.
    struct TMarcaInfNFe {
        qsizetype Texto = -1;
        qsizetype TextoTotal = -1;
        qsizetype Alertas = 0;
        qsizetype AlertasTotal = -1;
        int NivelIdentacao = 0;
        bool Autorizada = false;
        QString TagNivel;
        QString IDNivel;
    };
    TMarcaInfNFe FFimInfNFe;
    // What follows infNFe, from infNFeSupl to the end of the document.
    void GerarFinal(bool autorizada);

    // Layout version of the document (2.00 when unset).
    double Versao() const;
    // Writes one field of a table; the second form overrides the occurrence.
    void Campo(const TCampoLayout &c, const FieldValue &valor);
    void Campo(const TCampoLayout &c, int ocorrencias, const FieldValue &valor);
    // wAlerta naming a table field.
    void Alerta(const TCampoLayout &c, const QString &mensagem);
    // wAlerta with an occurrence-limit message "... - Máximo <limite>".
    void AlertaOcorrencias(const QString &ID, const QString &TAG, const QString &Descricao, int limite);

    // Frame, identification and parties (nfe_writer.cpp, nfe_writer_parties.cpp)
    void GerarInfNFe();
    void GerarIde();
    void GerarIdeNFref();
    void GerarIdeNFrefRefNF(int i);
    void GerarIdeNFrefRefNFP(int i);
    void GerarIdeNFrefRefECF(int i);
    void GerarEmit();
    void GerarEmitEnderEmit();
    void GerarAvulsa();
    void GerarDest();
    void GerarDestEnderDest(const QString &xUF, const QString &xMun, int cMun);
    void GerarRetirada();
    void GerarEntrega();
    void GerarLocal(const TLocalNFe &local, QChar letra, const QString &grupo, const QString &xUF,
                    const QString &xMun, int cMun);
    void GerarautXML();
    void GerarDet();
    void GerarInfNFeSupl();
    void GerarAssinatura();
    QString GerarProtNFe() const;
    // dEmi-style date-time as "YYYY-MM-DDThh:nn:ss" plus the issuer's UTC offset.
    QString DataHoraComFuso(TDateTime dataHora) const;

    // Items and item taxes (nfe_writer_det.cpp, nfe_writer_icms.cpp, nfe_writer_taxes.cpp)
    void GerarDetProd(int i);
    void GerarDetProdNVE(int i);
    void GerarDetProdDI(int i);
    void GerarDetProdDIadi(int i, int j);
    void GerarDetProddetExport(int i);
    void GerarDetProdRastro(int i);
    void GerarDetProdVeicProd(int i);
    void GerarDetProdMed(int i);
    void GerarDetProdArma(int i);
    void GerarDetProdComb(int i);
    void GerarDetProdCombCIDE(int i);
    void GerarDetProdCombencerrante(int i);
    void GerarDetProdCombICMS(int i);
    void GerarDetProdCombICMSInter(int i);
    void GerarDetProdCombICMSCons(int i);
    void GerarDetImposto(int i);
    void GerarDetImpostoICMS(int i);
    void GerarDetImpostoIPI(int i);
    void GerarDetImpostoII(int i);
    void GerarDetImpostoPIS(int i);
    void GerarDetImpostoPISST(int i);
    void GerarDetImpostoCOFINS(int i);
    void GerarDetImpostoCOFINSST(int i);
    void GerarDetImpostoISSQN(int i);
    void GerarDetImpostoICMSUFDest(int i);
    void GerarDetDevol(int i);
    // 1 when the rejection-938 fields are forced for this document, else 0.
    int OcorrenciasVICMSSubstituto() const;
    // A field of the item tables: the type tcPercentual becomes tcDe4 (1-7)
    // from layout 3.10 and tcDe2 (1-5) before (nfe_writer_item_tables.h).
    void CampoItem(const TCampoLayout &c, const FieldValue &valor);
    void CampoItem(const TCampoLayout &c, int ocorrencias, const FieldValue &valor);
    // The rows of a field run that the layout version has, in order.
    template <class Linhas, class T>
    void CampoItens(const Linhas &linhas, const T &origem);
    // PIS and COFINS share their rules, and so do PISST and COFINSST
    // (layout and values: types of nfe_writer_taxes.cpp).
    template <class Layout, class Valores>
    void GerarDetImpostoContribuicao(const Layout &l, const Valores &v);
    template <class Layout, class Valores>
    void GerarDetImpostoContribuicaoST(const Layout &l, const Valores &v);
    // End of items and item taxes

    // Totals, transport, payment and closing groups (nfe_writer_totals.cpp)
    void GerarTotal();
    void GerarTotalICMSTotal();
    void GerarTotalISSQNtot();
    void GerarTotalretTrib();
    void GerarTransp();
    void GerarTranspTransporta();
    void GerarTranspRetTransp();
    void GerarTranspVeicTransp();
    void GerarTranspReboque();
    void GerarTranspVol();
    void GerarTranspVolLacres(int i);
    void GerarCobr();
    void GerarCobrFat();
    void GerarCobrDup();
    void Gerarpag();
    void GerarInfIntermed();
    void GerarInfAdic();
    void GerarInfAdicObsCont();
    void GerarInfAdicObsFisco();
    void GerarInfAdicProcRef();
    void GerarExporta();
    void GerarCompra();
    void GerarCana();
    void GerarforDia();
    void GerarDeduc();
    void GerarinfRespTec();

    QString FChaveNFe;
    // The version attribute's four characters ("4.00"); text layout only.
    QString FVersaoDF;
    // Layout 3.10 or later: percentages are tcDe4 (1-7) instead of tcDe2 (1-5).
    bool FUsar_tcDe4 = false;
};

} // namespace pcnNFeW

using pcnNFeW::TNFeW;
