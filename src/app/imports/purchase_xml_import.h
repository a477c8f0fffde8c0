// The initial import of purchase XML files: a shop without a product
// register of its own builds its products, suppliers and purchases from a
// folder of the NF-e files its suppliers sent. The four registers are
// emptied first; each file gives a purchase header, and each item whose
// description and supplier match no product a new product with its purchase
// item and its quantity as stock.
//
//   TImportaXMLEntrada importa(leitura, cdsNF_Imp, cdsItensImpXML, conexFDB, SettingsFileName(), ui);
//   importa.Importa("/compras", *trvwNFeIni);     // every *.xml of the folder, any case
//
// A file that cannot be read is reported and skipped (no purchase header).
// Each file is written in one transaction: a database error or a number
// that does not convert ends the import with the error (input unblocked);
// the files before it stay, the failing file writes nothing.
#pragma once

#include <QHash>
#include <QString>

class QTreeWidget;
class TClientDataSet;
class TImportacaoUI;
class TLeituraXML;
class TZConnection;

// The inbound codes of a new product by the item's CFOP.
struct TCodigosEntrada {
    QString CFOP;
    QString CST;
    QString CSTS;
};
TCodigosEntrada CodigosEntrada(const QString &cfopItem);

class TImportaXMLEntrada {
public:
    TImportaXMLEntrada(TLeituraXML &leitura, TClientDataSet &cdsNF_Imp, TClientDataSet &cdsItensImpXML,
                       TZConnection &conexao, QString arquivoIni, TImportacaoUI &ui);

    // From the folder typed: blocks the input, shows the progress, clears
    // the tree, empties COMPRAS_ITENS, COMPRAS_CAP, ARQFOR and ITENS, and
    // reads every XML file of the folder (a folder holding ";" is several
    // masks). The tree keeps one node per document read.
    void Importa(const QString &pasta, QTreeWidget &trvwNFeIni);

private:
    void ImportaArquivo(const QString &arquivo, QTreeWidget &arvore);
    int GravaCabecalho();
    // seqProd: the last product number handed out, advanced for a new product.
    void GravaItem(int reg, const QString &fornecedor, qint64 &seqProd);

    TLeituraXML &fLeitura;
    TClientDataSet &fNF_Imp;
    TClientDataSet &fItens;
    TZConnection &fConexao;
    QString fArquivoIni;
    TImportacaoUI &fUi;
    qint64 fSeqProd = 0;                 // the last product number of the files stored
    QHash<QString, QString> fProdutos;   // description and supplier text -> code, of this run
};
