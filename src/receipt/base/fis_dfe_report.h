// TFisDFeReport: the base of every receipt component: printer, copies,
// preview and status switches, the PDF folder and file, logo and credit
// texts, page margins (millimetres) and the number formats of quantities
// and unit prices (CasasDecimais).
//
//   TFisDFeReport r(nullptr);
//   r.PathPDF();                                  // "<program folder>/pdf/"
//   r.CasasDecimais().SetqCom(7);                 // stored as 4
//   r.FormatarQuantidade(3, false);               // "3"
//   r.FormatarQuantidade(1234.5);                 // "1.234,50"
#pragma once

#include "fiscal/core/fis_component.h"

#include <QString>

enum TDetFormato { tdetInteger, tdetMascara };

// Decimals (or masks) of quantities and unit prices; a sub-component.
class TCasasDecimais : public TComponent {
public:
    explicit TCasasDecimais(TComponent *AOwner);

    TDetFormato Formato = tdetInteger;
    // 0 to 4; a value above is stored as 4, a negative one as 0.
    int qCom() const { return FqCom; }
    void SetqCom(int AValue);
    // 0 to 10, clamped the same way.
    int vUnCom() const { return FvUnCom; }
    void SetvUnCom(int AValue);
    QString MaskqCom = QStringLiteral(",0.00");
    QString MaskvUnCom = QStringLiteral(",0.00");

private:
    int FqCom = 2;
    int FvUnCom = 2;
};

// Placement of the logo; a sub-component.
class TExpandeLogoMarcaConfig : public TComponent {
public:
    explicit TExpandeLogoMarcaConfig(TComponent *AOwner);

    int Altura = 0;
    int Esquerda = 0;
    int Topo = 0;
    int Largura = 0;
    bool Dimensionar = false;
    bool Esticar = true;
};

class TFisDFeReport : public TFisComponent {
public:
    // The credit line printed as the issuing software when none is set.
    static const QString kSistemaPadrao;

    explicit TFisDFeReport(TComponent *AOwner);

    QString Impressora;          // empty: the default printer
    QString NomeDocumento;       // job and PDF name
    int NumCopias = 1;
    bool MostraPreview = true;
    bool MostraSetup = false;
    bool MostraStatus = true;
    // The stored folder trimmed, else the program folder + "pdf/"; with
    // UsaSeparadorPathPDF passed through GetSeparadorPathPDF, with delimiter.
    QString PathPDF();
    // The program folder that an empty PathPDF starts from, set by the
    // program at start-up; empty: the executable's folder.
    QString PastaPrograma;
    void SetPathPDF(const QString &AValue) { FPathPDF = AValue; }
    // The last PDF a derived class wrote.
    const QString &ArquivoPDF() const { return FArquivoPDF; }
    bool UsaSeparadorPathPDF = false;
    QString Logo;                // file path or picture data
    QString Sistema = kSistemaPadrao;
    QString Usuario;
    QString Fax;
    QString Site;
    QString Email;
    double MargemInferior = 8;
    double MargemSuperior = 8;
    double MargemEsquerda = 6;
    double MargemDireita = 5.1;
    bool ExpandeLogoMarca = false;
    TExpandeLogoMarcaConfig &ExpandeLogoMarcaConfig() const { return *FExpandeLogoMarcaConfig; }
    TCasasDecimais &CasasDecimais() const { return *FCasasDecimais; }
    bool AlterarEscalaPadrao = false;
    int NovaEscala = 96;

    // Whether Impressora (or, when empty, a default printer) exists.
    virtual bool ImpressoraDisponivel() const;

    // The initial path unchanged.
    virtual QString GetSeparadorPathPDF(const QString &aInitialPath);
    // Without forced decimals a whole number prints plain ("3"); otherwise
    // by CasasDecimais (qCom decimals or MaskqCom), "," decimal, "." thousands.
    virtual QString FormatarQuantidade(double dValor, bool dForcarDecimais = true);
    // By CasasDecimais (vUnCom decimals or MaskvUnCom); never plain.
    virtual QString FormatarValorUnitario(double dValor);

protected:
    void SetArquivoPDF(const QString &AValue) { FArquivoPDF = AValue; }

    bool FormularioContinuo = false;   // continuous paper; published by a derived class

private:
    QString FPathPDF;
    QString FArquivoPDF;
    TCasasDecimais *FCasasDecimais;                    // owned through the component tree
    TExpandeLogoMarcaConfig *FExpandeLogoMarcaConfig;  // owned through the component tree
};
