// pLeituraXML: reads one NF-e file received from a supplier (the text layout
// first, else XML) into the header table cdsNF_Imp and the item table
// cdsItensImpXML, shows the document as a tree, and registers the issuer in
// ARQFOR when its CNPJ is not yet known (code counter SEQ_FOR).
//
//   TLeituraXML leitura(Fis_ImpXML, cdsNF_Imp, cdsItensImpXML, conexFDB, SettingsFileName(), ui);
//   cdsItensImpXML.Close(); cdsItensImpXML.CreateDataSet();
//   if (leitura.pLeituraXML(arquivo, *trvwNFeIni))
//       cdsNF_Imp.FieldByName("FORNEC").AsString();     // "00042"
//
// An unreadable file shows "Arquivo NFe Inválido", with the reader's error
// after a line break (input unblocked first), and leaves the header table
// with its blank started row. A database or settings-file error leaves the
// call with the error.
#pragma once

#include <optional>

#include <QString>

class QTreeWidget;
class TClientDataSet;
class TFisNFe;
class TImportacaoUI;
class TZConnection;

// The reading component's settings: no certificate, transport or signing
// library, web services of "SP", the default alert format.
void ConfiguraFisImpXML(TFisNFe &Fis_ImpXML);

class TLeituraXML {
public:
    // The header table gets its fields here when it has none; the item
    // table is created (opened) by the caller.
    TLeituraXML(TFisNFe &Fis_ImpXML, TClientDataSet &cdsNF_Imp, TClientDataSet &cdsItensImpXML,
                TZConnection &conexao, QString arquivoIni, TImportacaoUI &ui);

    // False for an empty path (nothing done) and for an unreadable file.
    // Only the first document of a file fills the tables; every document
    // adds its node to the tree.
    bool pLeituraXML(const QString &Arquivo, QTreeWidget &mostraXML);

private:
    // Loads the file into the component; the message for a file that
    // cannot be read ("Arquivo NFe Inválido", with the reader's error after
    // a line break when it raised one), none once a document is read.
    std::optional<QString> Carrega(const QString &Arquivo);

    TFisNFe &fFisNFe;
    TClientDataSet &fNF_Imp;
    TClientDataSet &fItens;
    TZConnection &fConexao;
    QString fArquivoIni;
    TImportacaoUI &fUi;
};
