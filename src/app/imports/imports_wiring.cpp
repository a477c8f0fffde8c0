// The imports' handlers on the main window: thin wrappers that take the
// window's tables, tree and the program's connection to the imports of this
// folder, with the window's input block and progress display.
#include "app/shell/frm_principal.h"

#include "data/dm_conexao.h"
#include "issuing/reading/file_list.h"
#include "app/imports/import_ui.h"
#include "app/imports/nfe_file_reader.h"
#include "app/imports/product_imports.h"
#include "app/imports/purchase_xml_import.h"
#include "app/shell/program_folder.h"
#include "platform/ui/error_report.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/grid/db_grid.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QProgressDialog>
#include <QPushButton>
#include <QTreeWidget>

#include <memory>

namespace {

// The main window's block of keyboard and mouse input (busy cursor, window
// disabled) and its progress display while an import runs.
class TImportacaoJanela : public TImportacaoUI {
public:
    explicit TImportacaoJanela(QWidget &janela) : fJanela(janela) {}

    void AbreProgresso() override
    {
        fProgresso = std::make_unique<QProgressDialog>(&fJanela, Qt::FramelessWindowHint);
        fProgresso->setObjectName(QStringLiteral("frmProcessando"));
        fProgresso->setWindowTitle(QStringLiteral("AGUARDE!"));
        fProgresso->setLabelText(QStringLiteral("PROCESSANDO INFORMAÇÃO"));
        // Without a cancel button the dialog offers no way to stop an import halfway.
        fProgresso->setCancelButton(nullptr);
        // Qt would otherwise hold the dialog back for its default delay.
        fProgresso->setMinimumDuration(0);
        fProgresso->show();
        // The import then keeps this thread busy, so the dialog gets its first chance to paint
        // here.
        QCoreApplication::processEvents();
    }
    void FechaProgresso() override { fProgresso.reset(); }
    void IniciaProgresso(int maximo) override
    {
        // There is no dialog before AbreProgresso or after FechaProgresso; the call then does
        // nothing.
        if (!fProgresso)
            return;
        fProgresso->setRange(0, maximo);
        fProgresso->setValue(0);
    }
    void AvancaProgresso(const QString &aviso) override
    {
        if (fProgresso) {
            // One step per call: after IniciaProgresso(3), two calls leave the bar at 2. The
            // notice replaces the one before it, and an empty notice leaves the last text
            // standing.
            fProgresso->setValue(fProgresso->value() + 1);
            if (!aviso.isEmpty())
                fProgresso->setLabelText(QStringLiteral("PROCESSANDO INFORMAÇÃO\n") + aviso);
        }
        // Runs with or without a dialog, so that the windows go on repainting during the import.
        QCoreApplication::processEvents();
    }

protected:
    // Override cursors stack in Qt, so each call with true needs exactly one with false, or the
    // wait cursor stays.
    void AplicaBloqueio(bool bloqueia) override
    {
        fJanela.setEnabled(!bloqueia);
        if (bloqueia)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }

private:
    QWidget &fJanela;
    // Null while no progress shows. The dialog is also a Qt child of the window; destroying it
    // here takes it off its parent, so it is not deleted twice.
    std::unique_ptr<QProgressDialog> fProgresso;
};

} // namespace

// Call once per window: a second call would connect the actions again, and one click would run the
// import twice.
void Tfrm_Principal::pLigaImportacoes()
{
    connect(impProdOrva, &QAction::triggered, this, Guarded([this] { impProdOrvaClick(); }));
    connect(impProdExcel, &QAction::triggered, this, Guarded([this] { impProdExcelClick(); }));
    connect(impDadosXMLEnt, &QAction::triggered, this, Guarded([this] { impDadosXMLEntClick(); }));
    connect(btFecharNFeImp, &QPushButton::clicked, this, Guarded([this] { btFecharNFeImpClick(); }));
    ConfiguraFisImpXML(Fis_ImpXML);
}

void Tfrm_Principal::impProdExcelClick()
{
    OpenDialog1.Filter.clear();
    if (!OpenDialog1.Execute())
        return;
    XlsToStringGrid(OpenDialog1.FileName);
}

void Tfrm_Principal::XlsToStringGrid(const QString &Arquivo)
{
    TImportacaoJanela ui(*this);
    TImportaProdutos(dmConexao->conexFDB, SettingsFileName(), ui).ImportaPlanilha(Arquivo);
}

void Tfrm_Principal::impProdOrvaClick()
{
    QString pasta;
    if (!InputQuery(QStringLiteral("CAMINHO BD ORVA"), QString(), pasta))
        return;
    TImportacaoJanela ui(*this);
    TImportaProdutos(dmConexao->conexFDB, SettingsFileName(), ui).ImportaOrva(pasta);
}

void Tfrm_Principal::impDadosXMLEntClick()
{
    QString pasta;
    if (!InputQuery(QStringLiteral("CAMINHO DOS XML"), QString(), pasta))
        return;
    // The size is set before AlinharPanel, which places the panel by it; raise then puts it above
    // its sibling widgets. The overlay stays open after the import until btFecharNFeImpClick hides
    // it.
    pnlImpXML->resize(dbProdVendidos->width(), dbProdVendidos->height());
    AlinharPanel(this, pnlImpXML, true);
    pnlImpXML->show();
    pnlImpXML->raise();
    TImportacaoJanela ui(*this);
    // Reader and importer get the same two tables, so what leitura fills from a file is what the
    // importer works on. Both borrow ui, and the importer borrows leitura, hence the order of the
    // declarations.
    TLeituraXML leitura(Fis_ImpXML, cdsNF_Imp, cdsItensImpXML, dmConexao->conexFDB, SettingsFileName(), ui);
    TImportaXMLEntrada(leitura, cdsNF_Imp, cdsItensImpXML, dmConexao->conexFDB, SettingsFileName(), ui)
        .Importa(pasta, *trvwNFeIni);
}

void Tfrm_Principal::btFecharNFeImpClick()
{
    // Only hides the overlay; the tree and the tables keep their contents.
    pnlImpXML->hide();
}

void Tfrm_Principal::pLeituraXML(const QString &Arquivo, QTreeWidget *mostraXML)
{
    TImportacaoJanela ui(*this);
    // The result is dropped here: a file that fails to load is reported through ui by the reader
    // itself.
    TLeituraXML(Fis_ImpXML, cdsNF_Imp, cdsItensImpXML, dmConexao->conexFDB, SettingsFileName(), ui)
        .pLeituraXML(Arquivo, mostraXML ? *mostraXML : *trvwNFeIni);
}

int Tfrm_Principal::fListarArquivos(const QString &Mascara, QStringList &Lista, bool IncluirCaminho,
                                    bool IncluirDiretorios, bool IncluirPontos)
{
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::fListarArquivos(Mascara, Lista, IncluirCaminho, IncluirDiretorios, IncluirPontos);
}
