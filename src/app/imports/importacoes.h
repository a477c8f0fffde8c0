// TImportacoes: the imports screen of the main window: products from a
// spreadsheet or the foreign store's DBF table, and purchase NF-e files into
// the registers, with their document tree on an overlay (pnlImpXML). It owns
// the overlay, the in-memory tables of the NF-e file last read (which the
// registers borrow), the NF-e reader and the file dialog. While an import
// runs the host window's input is blocked and a progress window shows. The
// main window holds one and connects its menu items to the handlers.
//
//   TImportacoes importacoes(janela, SettingsFileName(), *dbProdVendidos,
//                            [&](QWidget *p) { janela.AlinharPanel(&janela, p, true); });
//   importacoes.pLeituraXML("/compras/n.xml", arvore);   // fills cdsNF_Imp, cdsItensImpXML
#pragma once

#include "nfe/engine/fis_nfe.h"
#include "platform/dataset/client_data_set.h"
#include "platform/ui/file_dialogs.h"

#include <QString>
#include <QStringList>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;
class QWidget;

class TImportacoes {
public:
    // janela: the host (the overlay's parent, blocked while an import runs);
    // arquivoConfig: the settings file; areaXML: the widget whose size the
    // overlay takes; centraliza: centres the overlay on the host.
    TImportacoes(QWidget &janela, QString arquivoConfig, const QWidget &areaXML,
                 std::function<void(QWidget *painel)> centraliza);
    TImportacoes(const TImportacoes &) = delete;
    TImportacoes &operator=(const TImportacoes &) = delete;

    // ---- The imported-XML overlay (hidden at start) ----------------------
    QFrame *pnlImpXML;
    QTreeWidget *trvwNFeIni;
    QLabel *pnlTitXML;
    QPushButton *btFecharNFeImp;

    TClientDataSet cdsItensImpXML;  // the items of an imported NF-e
    TClientDataSet cdsNF_Imp;       // the header and totals of an imported NF-e
    TFisNFe Fis_ImpXML;             // reads imported NF-e files only
    TOpenDialog OpenDialog1;        // the spreadsheet's file dialog

    void impProdOrvaClick();
    void impProdExcelClick();
    void impDadosXMLEntClick();
    void btFecharNFeImpClick();
    // Reads an NF-e file into cdsNF_Imp and cdsItensImpXML and shows it in
    // mostraXML (the overlay's tree when null).
    void pLeituraXML(const QString &Arquivo, QTreeWidget *mostraXML);
    void XlsToStringGrid(const QString &Arquivo);
    int fListarArquivos(const QString &Mascara, QStringList &Lista, bool IncluirCaminho, bool IncluirDiretorios,
                        bool IncluirPontos);

private:
    QWidget &fJanela;
    QString fArquivoConfig;
    const QWidget &fAreaXML;
    std::function<void(QWidget *)> fCentraliza;
};
