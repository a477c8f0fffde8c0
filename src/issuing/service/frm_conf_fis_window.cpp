/*
 * Runs the settings window over a TfrmConfFIS that must outlive it. The constructor builds the
 * pages, binds their widgets to the service's value controls, shows the libraries the NF-e
 * component really uses and connects the buttons. From then on the window keeps hardly any state:
 * handlers read the service's controls or the component at the moment of the click, and file,
 * folder and certificate pickers write their choice into a field, from where the binding takes it
 * on. Saving goes through the service, after which the fields that may have changed are shown
 * again.
 */
#include "issuing/service/frm_conf_fis_window.h"

#include "fiscal/core/cp1252.h"
#include "fiscal/core/scope_guard.h"
#include "fiscal/util/fis_util_date.h"
#include "issuing/service/frm_conf_fis.h"
#include "issuing/tools/frm_editor_modelo.h"
#include "issuing/tools/frm_selecionar_certificado.h"
#include "issuing/tools/value_bindings.h"
#include "nfe/engine/fis_nfe.h"
#include "nfe/engine/nfe_status_servico.h"
#include "nfe/engine/web_services.h"
#include "platform/ui/error_report.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/modal_windows.h"
#include "platform/ui/window_helpers.h"
#include "receipt/fis_nfe_danfe_fr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Pairs of label and pattern, separated by bars; the pickers of both print templates share it.
const QString kFiltroModelo = QStringLiteral("Arquivos FR3 (*.fr3)|*.fr3|Todos os Arquivos (*.*)|*.*");

} // namespace

// Both references are kept for the window's whole life, and the component is the one the service
// returns at this moment.
TfrmConfFISJanela::TfrmConfFISJanela(TfrmConfFIS &conf, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), fConf(conf), fNFe(conf.FisNFe())
{
    setObjectName(QStringLiteral("TfrmConfFIS"));
    setWindowTitle(QStringLiteral("Configuração NFCE"));
    setFixedSize(343, 636);

    auto *cabecalho = new QLabel(QStringLiteral("CONF. NFCE"), this);
    cabecalho->setAlignment(Qt::AlignCenter);
    cabecalho->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt; padding: 6px;"));
    pgcConfiguracoes = new QTabWidget(this);
    // Each Pagina function creates the widgets of its page and sets the member pointers to them,
    // which hold nothing usable before that. The tab widget becomes the owner of the page it is
    // given.
    pgcConfiguracoes->addTab(PaginaCertificado(), QStringLiteral("Certificado"));
    pgcConfiguracoes->addTab(PaginaGeral(), QStringLiteral("Geral"));
    pgcConfiguracoes->addTab(PaginaWebService(), QStringLiteral("WebService"));
    pgcConfiguracoes->addTab(PaginaArquivos(), QStringLiteral("Arquivos"));
    pgcPrincipal = new QTabWidget(this);
    // The first main tab is itself a tab widget, so the four configuration pages sit one level
    // below DANFe and Email.
    pgcPrincipal->addTab(pgcConfiguracoes, QStringLiteral("Configurações"));
    pgcPrincipal->addTab(PaginaDanfe(), QStringLiteral("DANFe"));
    pgcPrincipal->addTab(PaginaEmail(), QStringLiteral("Email"));
    btnSalvarConfig = NewButton(QStringLiteral("SALVAR CONFIGURAÇÃO"), this);
    btStatusServico = NewButton(QStringLiteral("STATUS SERVIÇO"), this);
    btFechar = NewButton(QStringLiteral("FECHAR"), this);
    auto *rodape = new QVBoxLayout;
    for (QPushButton *b : {btnSalvarConfig, btStatusServico, btFechar})
        rodape->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(cabecalho);
    layout->addWidget(pgcPrincipal, 1);
    layout->addLayout(rodape);

    // Binding uses the widget pointers, so it has to wait until every page has been built.
    Liga();
    // Follows the binding so that the library lists end up with the component's own choices and
    // cbSSLType is enabled or disabled to match.
    AtualizaSSLLibsCombo();

    // Accepts both QPushButton and QToolButton: the class is deduced from the pointer, and its
    // clicked signal is taken from there. The action is wrapped in Guarded before it is connected.
    auto on = [this](auto *botao, std::function<void()> acao) {
        connect(botao, &std::remove_pointer_t<decltype(botao)>::clicked, this, Guarded(std::move(acao)));
    };
    on(sbtnCaminhoCert, [this] { sbtnCaminhoCertClick(); });
    on(sbtnArquivoCA, [this] { sbtnArquivoCAClick(); });
    on(sbtnGetCert, [this] { sbtnGetCertClick(); });
    on(SpeedButton1, [this] { SpeedButton1Click(); });
    // The lambdas below capture ssl by reference, which binds to the component's object and not to
    // this local name, so they still work after the constructor has returned. They query the
    // certificate at each click, not now.
    TDFeSSL &ssl = fNFe.SSL();
    on(btDataValidade, [&ssl] { ShowMessage(FisUtil::FormatDateBr(ssl.CertDataVenc())); });
    on(btNumSerie, [&ssl] { ShowMessage(ssl.CertNumeroSerie()); });
    on(btSubjectName, [&ssl] {
        ShowMessage(ssl.CertSubjectName() + QStringLiteral("\n\nRazão Social: ") + ssl.CertRazaoSocial());
    });
    on(btCNPJ, [&ssl] { ShowMessage(ssl.CertCNPJ()); });
    on(btIssuerName, [&ssl] {
        ShowMessage(ssl.CertIssuerName() + QStringLiteral("\n\nCertificadora: ") + ssl.CertCertificadora());
    });
    // The text is hashed as code page 1252 bytes, not as UTF-8: "é" enters as the single byte E9
    // instead of C3 A9, which gives a different digest. The check box is passed on as the last
    // argument.
    on(btSha256, [this, &ssl] {
        ShowMessage(QString::fromLatin1(
            ssl.CalcHash(ToCp1252(Edit1->text()), dgstSHA256, outBase64, cbAssinar->isChecked())));
    });
    // Each folder button is paired with the field it fills, so one handler serves them all; a new
    // folder needs a pair here as well as its widgets.
    const std::pair<QToolButton *, QLineEdit *> pastas[] = {
        {sbtnPathSalvar, edtPathLogs}, {spPathSchemas, edtPathSchemas}, {sbPathNFe, edtPathNFe},
        {sbPathCan, edtPathCan},       {sbPathCCe, edtPathCCe},         {sbPathInu, edtPathInu},
        {sbPathDPEC, edtPathDPEC},     {sbPathEvento, edtPathEvento},
    };
    // The pointer is copied into the lambda by campo = campo, because the array and the loop's
    // bindings are gone by the time a button is clicked.
    for (const auto &[botao, campo] : pastas)
        on(botao, [this, campo = campo] { PathClick(campo); });
    on(sbtnLogoMarca, [this] { sbtnLogoMarcaClick(); });
    on(SpeedButton2, [this] { SpeedButton2Click(); });
    on(SpeedButton3, [this] { SpeedButton3Click(); });
    // The path is read from the service's control at the click, so a template just picked opens
    // even before the settings are saved.
    on(btAjustaDanfeNFCe, [this] { AjustaDanfe(fConf.edModImpressao.Text); });
    on(btAjustaDanfeNFe, [this] { AjustaDanfe(fConf.edModImpressaoNFe.Text); });
    on(btnSalvarConfig, [this] { btnSalvarConfigClick(); });
    on(btStatusServico, [this] { btStatusServicoClick(); });
    // Closing writes no file, yet it does not undo anything either: what was typed stays in the
    // service's controls.
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);
    // The pair pressed and released follows the button being held down, which clicked could not
    // do, since it comes after the release.
    connect(chMostrarToken, &QCheckBox::pressed, this, &TfrmConfFISJanela::chMostrarTokenPressed);
    connect(chMostrarToken, &QCheckBox::released, this, &TfrmConfFISJanela::chMostrarTokenReleased);
}

void TfrmConfFISJanela::chMostrarTokenPressed()
{
    // The tick is set by hand, since a check box does not change its own state until it is let go.
    chMostrarToken->setChecked(true);
    edtToken->setEchoMode(QLineEdit::Normal);
}

void TfrmConfFISJanela::chMostrarTokenReleased()
{
    // Forced off whatever the box's own toggling left behind, so the tick and the readable token
    // end together.
    chMostrarToken->setChecked(false);
    edtToken->setEchoMode(QLineEdit::Password);
}

// Centring is done at each showing, not once in the constructor, so it follows the owner's current
// place.
void TfrmConfFISJanela::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CenterOnOwner(this);
}

// The row number is cast straight to the enum, so the list must keep the enum's order; -1, no
// selection, is not applied. The value is read from the service's control, so the binding has to
// store the pick before it calls this. All four lists are then read back from the component, which
// has the last word on the combination.
void TfrmConfFISJanela::cbSSLLibChange()
{
    if (fConf.cbSSLLib.ItemIndex >= 0)
        fNFe.Configuracoes().Geral().SetSSLLib(TSSLLib(fConf.cbSSLLib.ItemIndex));
    AtualizaSSLLibsCombo();
}

void TfrmConfFISJanela::cbCryptLibChange()
{
    if (fConf.cbCryptLib.ItemIndex >= 0)
        fNFe.Configuracoes().Geral().SetSSLCryptLib(TSSLCryptLib(fConf.cbCryptLib.ItemIndex));
    AtualizaSSLLibsCombo();
}

void TfrmConfFISJanela::cbHttpLibChange()
{
    if (fConf.cbHttpLib.ItemIndex >= 0)
        fNFe.Configuracoes().Geral().SetSSLHttpLib(TSSLHttpLib(fConf.cbHttpLib.ItemIndex));
    AtualizaSSLLibsCombo();
}

void TfrmConfFISJanela::cbXmlSignLibChange()
{
    if (fConf.cbXmlSignLib.ItemIndex >= 0)
        fNFe.Configuracoes().Geral().SetSSLXmlSignLib(TSSLXmlSignLib(fConf.cbXmlSignLib.ItemIndex));
    AtualizaSSLLibsCombo();
}

// The component's SSLType field is set directly, and no refresh follows because none of the
// library lists shows it.
void TfrmConfFISJanela::cbSSLTypeChange()
{
    if (fConf.cbSSLType.ItemIndex >= 0)
        fNFe.SSL().SSLType = TSSLType(fConf.cbSSLType.ItemIndex);
}

// Copies the component's four library choices into the value controls and from there into the
// widgets. It goes from component to window, so a pick not yet applied to the component would be
// lost here.
void TfrmConfFISJanela::AtualizaSSLLibsCombo()
{
    const TGeralConfNFe &g = fNFe.Configuracoes().Geral();
    fConf.cbSSLLib.ItemIndex = int(g.SSLLib());
    fConf.cbCryptLib.ItemIndex = int(g.SSLCryptLib());
    fConf.cbHttpLib.ItemIndex = int(g.SSLHttpLib());
    fConf.cbXmlSignLib.ItemIndex = int(g.SSLXmlSignLib());
    Mostra(cbSSLLib, fConf.cbSSLLib);
    Mostra(cbCryptLib, fConf.cbCryptLib);
    Mostra(cbHttpLib, fConf.cbHttpLib);
    Mostra(cbXmlSignLib, fConf.cbXmlSignLib);
    // The SSL type can be chosen just with the WinHttp and OpenSSL transports; with another one
    // the list is greyed but keeps its value.
    cbSSLType->setEnabled(g.SSLHttpLib() == httpWinHttp || g.SSLHttpLib() == httpOpenSSL);
}

// Returns false and leaves the field as it was when the dialog is cancelled. A chosen path goes
// into the widget, and the binding is what carries it to the service.
bool TfrmConfFISJanela::AbreArquivo(const QString &titulo, const QString &extensao, const QString &filtro,
                                    const QString &pasta, QLineEdit *campo)
{
    TOpenDialog OpenDialog1;
    OpenDialog1.Title = titulo;
    OpenDialog1.DefaultExt = extensao;
    OpenDialog1.Filter = filtro;
    OpenDialog1.InitialDir = pasta;
    if (!OpenDialog1.Execute())
        return false;
    campo->setText(OpenDialog1.FileName);
    return true;
}

void TfrmConfFISJanela::sbtnCaminhoCertClick()
{
    AbreArquivo(QStringLiteral("Selecione o Certificado"), QStringLiteral("*.pfx"),
                QStringLiteral("Arquivos PFX (*.pfx)|*.pfx|Todos os Arquivos (*.*)|*.*"), fConf.PastaPrograma(),
                edtCaminho);
}

void TfrmConfFISJanela::sbtnArquivoCAClick()
{
    // One label may cover several patterns, separated by semicolons, so .crt files are listed
    // along with .pem.
    AbreArquivo(QStringLiteral("Selecione o Arquivo CA"), QStringLiteral("*.pem"),
                QStringLiteral("Arquivos PEM (*.pem *.crt)|*.pem;*.crt|Todos os Arquivos (*.*)|*.*"),
                fConf.PastaPrograma(), edtArquivoCA);
}

void TfrmConfFISJanela::sbtnLogoMarcaClick()
{
    AbreArquivo(QStringLiteral("Selecione o Logo"), QStringLiteral("*.bmp"),
                QStringLiteral("Arquivos BMP (*.bmp)|*.bmp|Todos os Arquivos (*.*)|*.*"), fConf.PastaPrograma(),
                edtLogoMarca);
}

void TfrmConfFISJanela::SpeedButton2Click()
{
    // Template pickers open in the print folder under the program folder, while the certificate,
    // CA and logo pickers open in the program folder itself.
    AbreArquivo(QStringLiteral("Selecione Modelo Impressão NFCe"), QStringLiteral("*.fr3"), kFiltroModelo,
                fConf.PastaPrograma() + QStringLiteral("/ARQ. NFCE/IMPRESSAO"), edModImpressao);
}

void TfrmConfFISJanela::SpeedButton3Click()
{
    AbreArquivo(QStringLiteral("Selecione Modelo Impressão NFe"), QStringLiteral("*.fr3"), kFiltroModelo,
                fConf.PastaPrograma() + QStringLiteral("/ARQ. NFCE/IMPRESSAO"), edModImpressaoNFe);
}

void TfrmConfFISJanela::sbtnGetCertClick()
{
    const QString serie = fNFe.SSL().SelecionarCertificado();
    // An empty serial number means nothing was selected, and the number already in the field is
    // kept.
    if (!serie.isEmpty())
        edtNumSerie->setText(serie);
}

// Lets the user pick a certificate of the store from a grid and puts its serial number in the
// field. The store is read anew at each opening, and that reading must come before
// ListaCertificados is used.
void TfrmConfFISJanela::SpeedButton1Click()
{
    TfrmSelecionarCertificado frm(this);
    fNFe.SSL().LerCertificadosStore();
    QTableWidget *grade = frm.StringGrid1;
    grade->setColumnCount(5);
    grade->setHorizontalHeaderLabels({QStringLiteral("Num.Série"), QStringLiteral("Razão Social"),
                                      QStringLiteral("CNPJ"), QStringLiteral("Validade"),
                                      QStringLiteral("Certificadora")});
    int coluna = 0;
    for (int largura : {220, 250, 120, 80, 150})
        grade->setColumnWidth(coluna++, largura);
    const TListaCertificados &lista = fNFe.SSL().ListaCertificados();
    for (int i = 0; i < lista.Count(); ++i) {
        const TDadosCertificado &c = *lista.Items(i);
        // Certificates without a CNPJ are left out, so a grid row is not an index into the list:
        // with three certificates of which the second has none, the third lands in row 1. That is
        // why the row comes from rowCount and not from i.
        if (c.CNPJ().isEmpty())
            continue;
        const int linha = grade->rowCount();
        grade->insertRow(linha);
        // The order must match the header labels above, and the serial number must stay in column
        // 0, where the accepted row is read.
        const QString valores[] = {c.NumeroSerie, c.RazaoSocial(), c.CNPJ(), FisUtil::FormatDateBr(c.DataVenc),
                                   c.Certificadora()};
        // The grid takes ownership of each item, so none is deleted here.
        for (int k = 0; k < 5; ++k)
            grade->setItem(linha, k, new QTableWidgetItem(valores[k]));
    }
    // The first row is selected beforehand, so accepting at once gives a certificate. An empty
    // grid keeps current row -1, which the test below turns away.
    if (grade->rowCount() > 0)
        grade->setCurrentCell(0, 0);
    if (ShowModalWindow(frm) == QDialog::Accepted && grade->currentRow() >= 0)
        edtNumSerie->setText(grade->item(grade->currentRow(), 0)->text());
}

void TfrmConfFISJanela::PathClick(QLineEdit *campo)
{
    // This variable is both the folder the dialog starts in and the one it returns, so the field
    // is written just when the dialog was accepted.
    QString pasta = campo->text().isEmpty() ? fConf.PastaPrograma() : campo->text();
    if (SelectDirectory(QString(), pasta))
        campo->setText(pasta);
}

void TfrmConfFISJanela::AjustaDanfe(const QString &arquivo)
{
    // With no template path there is nothing to edit, and the button does nothing.
    if (arquivo.isEmpty())
        return;
    TfrmEditorModelo editor(arquivo, fConf.Danfe().FisNFeFRClass(), this);
    ShowModalWindow(editor);
}

void TfrmConfFISJanela::btnSalvarConfigClick()
{
    fConf.btnSalvarConfigClick();
    // The settings read back (an empty wait shows the component's value).
    edtAguardar->setText(fConf.edtAguardar.Text);
    edtTentativas->setText(fConf.edtTentativas.Text);
    edtIntervalo->setText(fConf.edtIntervalo.Text);
    // Saving has read the file back and applied it to the component, so the library lists are
    // refreshed from there too.
    AtualizaSSLLibsCombo();
}

// Asks the authority for its service status and lets the component show the answer, which is why
// nothing is read from the result here.
void TfrmConfFISJanela::btStatusServicoClick()
{
    TWebServicesConf &ws = fNFe.Configuracoes().WebServices();
    const bool visualizar = ws.Visualizar;
    ws.Visualizar = true;
    // Puts the user's own setting back when the function is left, also when Executar raises;
    // otherwise later sends would go on showing their messages.
    TScopeExit restaura([&ws, visualizar] { ws.Visualizar = visualizar; });
    fNFe.WebServices()->StatusServico().Executar();
}
