// TfrmImpXmlNFCe: brings NFC-e that exist only as files back into the sales
// tables. It reads every "*.XML" file of a folder (the text layout first,
// else XML) with a reading component of its own, shows each document as a
// tree, checks by number and series whether the note is stored, asks, and
// writes the note as one NFCE_CAPA row with its NFCE_ITENS and NFCE_PGTO
// rows, or completes the sending columns of the stored row.
//
//   TfrmImpXmlNFCe frm(dm.conexFDB, owner);
//   frm.edDirXML->setText("/HOME/LOJA/XML");      // found as /home/loja/xml
//   frm.btGerarClick();                            // "IMPORTAR"
#pragma once

#include "issuing/tools/nfce_import_tables.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class TClientDataSet;
class TFisNFe;
class TZConnection;

class TfrmImpXmlNFCe : public QDialog {
public:
    TfrmImpXmlNFCe(TZConnection &conexao, QWidget *owner = nullptr);
    ~TfrmImpXmlNFCe() override;

    QLineEdit *edDirXML;     // "DIR. XML", typed in upper case
    QPushButton *btGerar;    // "IMPORTAR"
    QPushButton *btClose;    // "FECHAR"
    QTreeWidget *trvwNFe;    // the documents of the run

    void btGerarClick();
    void btCloseClick();

    // The entries matching the mask (patterns separated by ";"); see file_list.h.
    static int fListarArquivos(const QString &Mascara, QStringList &Lista, bool IncluirCaminho,
                               bool IncluirDiretorios, bool IncluirPontos);
    static QString fObterNomeXML(const QString &Caminho);
    // Reads the file into the reading component and adds its documents to
    // the tree; the number of documents read ("Arquivo NFe Inválido" and 0
    // for a file the XML reader refuses).
    int pLeituraXML(const QString &Arquivo);
    // Whether to store the document of that number and series; sets vAtualizar.
    bool fVerificaNota(int numero, int serie);
    // Writes the document read last (fields and tables) from that file.
    void pGravaBd(const QString &Arquivo);

    // The values of the document being imported.
    TNotaLida Nota;
    bool vAtualizar = false;
    TClientDataSet &cdsItens() { return *fItens; }
    TClientDataSet &cdsPag() { return *fPag; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void MontarJanela();
    // The new NFCE_CAPA row; its CODIGO.
    int pInsereCapa(const QString &camXML, const QString &status);
    void pAtualizaCapa(const QString &camXML, const QString &status);
    void pGravaItens(int codigo);

    TZConnection &fConexao;
    std::unique_ptr<TFisNFe> FisNFe;
    std::unique_ptr<TClientDataSet> fItens, fPag;
    QString fPasta;   // the folder of the run, as the file system holds it
};
