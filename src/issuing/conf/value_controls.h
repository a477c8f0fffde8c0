// The settings' controls as plain values: the issuing service keeps every
// setting in a member named after its control (edtCaminho, cbUF,
// rgTipoAmb, mmEmailMsg ...), reads them at the moment of use, and the
// settings window shows and edits the same members.
//
//   TValueCombo cbUF;
//   cbUF.Items = {"AC", "SP"};
//   cbUF.SelectText("SP");          // ItemIndex 1, Text() "SP"
//   cbUF.SelectText("XX");          // ItemIndex -1, Text() ""
#pragma once

#include <QString>
#include <QStringList>

// A text field.
struct TValueEdit {
    QString Text;
};

// A check box.
struct TValueCheck {
    bool Checked = false;
};

// A combo box or radio group: its items and the chosen one (-1: none).
struct TValueCombo {
    QStringList Items;
    int ItemIndex = -1;

    QString Text() const { return ItemIndex >= 0 && ItemIndex < Items.size() ? Items[ItemIndex] : QString(); }
    // Chooses the item of that text; none when no item has it.
    void SelectText(const QString &text) { ItemIndex = int(Items.indexOf(text)); }
};

// A number field with its bounds.
struct TValueSpin {
    int Value = 0;
    int MinValue = 0;
    int MaxValue = 0;
    int Increment = 1;
};

// A multi-line text.
struct TValueMemo {
    QStringList Lines;
};

class TFisNFe;
class TFisNFeDANFEFR;

// Every setting of the service (Certificado, Geral, WebService, Proxy,
// Arquivos, Email, DANFE), with the settings file read into them and applied
// onto the NF-e and receipt components (settings.cpp), or written back.
//
//   TControlesConfFIS conf;
//   conf.PreencherListas();
//   conf.LerArquivo(programa + "/vnFiscor.ini", programa, dm.FisNFCE, dm.fisDanfe);
//   conf.rgTipoAmb.ItemIndex;  // 1: homologação
struct TControlesConfFIS {
    TValueCombo cbSSLLib, cbCryptLib, cbHttpLib, cbXmlSignLib;
    TValueEdit edtCaminho, edtSenha, edtNumSerie;
    TValueCheck cbxAtualizarXML, cbxExibirErroSchema, cbxRetirarAcentos, ckSalvar;
    TValueEdit edtFormatoAlerta, edtIdToken, edtToken, edtPathLogs, edtPathSchemas;
    TValueCombo cbVersaoDF;
    TValueCombo cbUF, rgTipoAmb, cbSSLType;
    TValueCheck cbxVisualizar, cbxSalvarSOAP, cbxAjustarAut;
    TValueEdit edtAguardar, edtTentativas, edtIntervalo;
    TValueSpin seTimeOut;
    TValueEdit edtArquivoCA; // CAs trusted besides the system's (PEM)
    TValueEdit edtProxyHost, edtProxyPorta, edtProxyUser, edtProxySenha;
    TValueCheck cbxSalvarArqs, cbxPastaMensal, cbxAdicionaLiteral, cbxEmissaoPathNFe, cbxSalvaPathEvento,
        cbxSepararPorCNPJ, cbxSepararPorModelo;
    TValueEdit edtPathNFe, edtPathCan, edtPathInu, edtPathDPEC, edtPathCCe, edtPathEvento;
    TValueEdit edtSmtpHost, edtSmtpPort, edtSmtpUser, edtSmtpPass, edtEmailAssunto;
    TValueCheck cbEmailSSL;
    TValueMemo mmEmailMsg;
    TValueCombo rgTipoDanfe;
    TValueEdit edtLogoMarca, edModImpressao, edModImpressaoNFe;

    // The lists' items (the states, the environments, the libraries' value
    // names ...), the first item chosen, and the time-out's bounds.
    void PreencherListas();
    // The settings file into the controls and onto the components;
    // pastaPrograma holds the default Logs and Schemas folders.
    void LerArquivo(const QString &arquivoIni, const QString &pastaPrograma, TFisNFe &fis, TFisNFeDANFEFR &danfe);
    // The controls into the settings file, readable by its owner only.
    void GravarArquivo(const QString &arquivoIni) const;
};
