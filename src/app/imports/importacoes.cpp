/*
 * Joins the main window's import commands to the classes that do the work. Each command asks for a
 * file or folder, makes a TImportacaoJanela for that one run and passes it on with the database
 * connection and the settings file; dmConexao must exist by then. The XML commands also share
 * Fis_ImpXML and two in-memory tables, which the constructor prepares once for the life of the
 * object.
 */
#include "app/imports/importacoes.h"

#include "data/dm_conexao.h"
#include "issuing/reading/file_list.h"
#include "app/imports/import_ui.h"
#include "app/imports/nfe_import_tables.h"
#include "app/imports/nfe_file_reader.h"
#include "app/imports/product_imports.h"
#include "app/imports/purchase_xml_import.h"
#include "platform/ui/error_report.h"
#include "platform/ui/message_boxes.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTreeWidget>

#include <memory>

namespace {

// The host window's block of keyboard and mouse input (busy cursor, window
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
        // Nothing here reacts to a cancel, so no button offers one.
        fProgresso->setCancelButton(nullptr);
        // By default the dialog holds itself back for a while; 0 lets it appear at once.
        fProgresso->setMinimumDuration(0);
        fProgresso->show();
        // The import does not return to the event loop while it works, so the window gets painted
        // only when events are processed by hand, here and at each step.
        QCoreApplication::processEvents();
    }
    void FechaProgresso() override { fProgresso.reset(); }
    void IniciaProgresso(int maximo) override
    {
        // Progress calls without an open window are ignored, since an object of this class can be
        // in use before AbreProgresso or without it.
        if (!fProgresso)
            return;
        fProgresso->setRange(0, maximo);
        fProgresso->setValue(0);
    }
    void AvancaProgresso(const QString &aviso) override
    {
        if (fProgresso) {
            fProgresso->setValue(fProgresso->value() + 1);
            // An empty text moves the bar only and leaves the last message standing.
            if (!aviso.isEmpty())
                fProgresso->setLabelText(QStringLiteral("PROCESSANDO INFORMAÇÃO\n") + aviso);
        }
        QCoreApplication::processEvents();
    }

protected:
    void AplicaBloqueio(bool bloqueia) override
    {
        // Override cursors form a stack in Qt, so each one set needs exactly one restore.
        // BloqueiaEntrada sees to that by reporting changes only: blocking twice sets a single
        // cursor.
        fJanela.setEnabled(!bloqueia);
        if (bloqueia)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }

private:
    QWidget &fJanela;
    // The dialog is a child of the window as well; deleting it here first takes it off the
    // parent's list, so it is not deleted twice.
    std::unique_ptr<QProgressDialog> fProgresso;
};

} // namespace

TImportacoes::TImportacoes(QWidget &janela, QString arquivoConfig, const QWidget &areaXML,
                           std::function<void(QWidget *painel)> centraliza)
    : cdsItensImpXML(QStringLiteral("cdsItensImpXML")),
      cdsNF_Imp(QStringLiteral("cdsNF_Imp")),
      Fis_ImpXML(nullptr),
      fJanela(janela),
      fArquivoConfig(std::move(arquivoConfig)),
      fAreaXML(areaXML),
      fCentraliza(std::move(centraliza))
{
    // The panel belongs to the window, and the title, tree and button belong to the panel, so Qt
    // frees them with their parents.
    pnlImpXML = new QFrame(&janela);
    pnlImpXML->setObjectName(QStringLiteral("pnlImpXML"));
    pnlImpXML->setFrameShape(QFrame::StyledPanel);
    pnlImpXML->setGeometry(300, 60, 900, 560);
    pnlImpXML->setAutoFillBackground(true);
    pnlTitXML = new QLabel(QStringLiteral("XML IMPORTADOS"), pnlImpXML);
    pnlTitXML->setObjectName(QStringLiteral("pnlTitXML"));
    pnlTitXML->setAlignment(Qt::AlignCenter);
    pnlTitXML->setGeometry(0, 0, 900, 30);
    QFont fonte = pnlTitXML->font();
    fonte.setPointSize(12);
    fonte.setBold(true);
    pnlTitXML->setFont(fonte);
    trvwNFeIni = new QTreeWidget(pnlImpXML);
    trvwNFeIni->setObjectName(QStringLiteral("trvwNFeIni"));
    trvwNFeIni->setGeometry(4, 32, 892, 484);
    trvwNFeIni->setHeaderHidden(true);
    btFecharNFeImp = new QPushButton(QStringLiteral("FECHAR JANELA"), pnlImpXML);
    btFecharNFeImp->setObjectName(QStringLiteral("btFecharNFeImp"));
    btFecharNFeImp->setGeometry(740, 522, 150, 32);
    // Neither a default button nor able to take the focus, so a stray Enter does not close the
    // panel.
    btFecharNFeImp->setAutoDefault(false);
    btFecharNFeImp->setFocusPolicy(Qt::NoFocus);
    pnlImpXML->hide();
    QObject::connect(btFecharNFeImp, &QPushButton::clicked, pnlImpXML, Guarded([this] { btFecharNFeImpClick(); }));

    // The fields are defined before the dataset is created, because it takes its columns from
    // them.
    DefineCamposItensImpXML(cdsItensImpXML.FieldDefs());
    cdsItensImpXML.CreateDataSet();
    DefineCamposNF_Imp(cdsNF_Imp.FieldDefs());
    cdsNF_Imp.CreateDataSet();

    pAplicaValoresProjeto(Fis_ImpXML);
    // Set after the project's values, so that nothing they contain can switch it back on.
    Fis_ImpXML.Configuracoes().WebServices().Salvar = false;
    ConfiguraFisImpXML(Fis_ImpXML);
}

void TImportacoes::impProdExcelClick()
{
    // The dialog is a member and keeps its state between uses, so the filter is emptied before
    // each opening.
    OpenDialog1.Filter.clear();
    if (!OpenDialog1.Execute())
        return;
    XlsToStringGrid(OpenDialog1.FileName);
}

void TImportacoes::XlsToStringGrid(const QString &Arquivo)
{
    TImportacaoJanela ui(fJanela);
    TImportaProdutos(dmConexao->conexFDB, fArquivoConfig, ui).ImportaPlanilha(Arquivo);
}

void TImportacoes::impProdOrvaClick()
{
    QString pasta;
    if (!InputQuery(QStringLiteral("CAMINHO BD ORVA"), QString(), pasta))
        return;
    TImportacaoJanela ui(fJanela);
    TImportaProdutos(dmConexao->conexFDB, fArquivoConfig, ui).ImportaOrva(pasta);
}

void TImportacoes::impDadosXMLEntClick()
{
    QString pasta;
    if (!InputQuery(QStringLiteral("CAMINHO DOS XML"), QString(), pasta))
        return;
    // The size comes first because centring depends on it, and the panel is shown before the
    // import starts so that the tree is in view while it fills.
    pnlImpXML->resize(fAreaXML.width(), fAreaXML.height());
    fCentraliza(pnlImpXML);
    pnlImpXML->show();
    pnlImpXML->raise();
    TImportacaoJanela ui(fJanela);
    // The reader and the import get the same two tables and the same ui, so they work on the same
    // rows and share one block state.
    TLeituraXML leitura(Fis_ImpXML, cdsNF_Imp, cdsItensImpXML, dmConexao->conexFDB, fArquivoConfig, ui);
    TImportaXMLEntrada(leitura, cdsNF_Imp, cdsItensImpXML, dmConexao->conexFDB, fArquivoConfig, ui)
        .Importa(pasta, *trvwNFeIni);
}

void TImportacoes::btFecharNFeImpClick()
{
    pnlImpXML->hide();
}

// Reads a single file without running the import around it. A null tree stands for the panel's
// own, trvwNFeIni.
void TImportacoes::pLeituraXML(const QString &Arquivo, QTreeWidget *mostraXML)
{
    TImportacaoJanela ui(fJanela);
    TLeituraXML(Fis_ImpXML, cdsNF_Imp, cdsItensImpXML, dmConexao->conexFDB, fArquivoConfig, ui)
        .pLeituraXML(Arquivo, mostraXML ? *mostraXML : *trvwNFeIni);
}

int TImportacoes::fListarArquivos(const QString &Mascara, QStringList &Lista, bool IncluirCaminho,
                                  bool IncluirDiretorios, bool IncluirPontos)
{
    // The leading :: reaches the free function; without it the method would call itself without
    // end.
    return ::fListarArquivos(Mascara, Lista, IncluirCaminho, IncluirDiretorios, IncluirPontos);
}
