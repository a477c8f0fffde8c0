// The pages of the settings window and the binding of their widgets.
#include "issuing/service/frm_conf_fis_window.h"

#include "issuing/service/frm_conf_fis.h"
#include "issuing/tools/value_bindings.h"
#include "platform/ui/edits.h"
#include "platform/ui/error_report.h"
#include "platform/ui/window_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Makes the small "..." button that stands beside a field; a caller that needs another sign
// replaces the text afterwards.
QToolButton *Botao(QWidget *pai)
{
    auto *b = new QToolButton(pai);
    b->setText(QStringLiteral("..."));
    return b;
}

// A field with its button on one line.
QWidget *ComBotao(QWidget *pai, QLineEdit *campo, std::initializer_list<QToolButton *> botoes)
{
    auto *w = new QWidget(pai);
    auto *l = new QHBoxLayout(w);
    // Without margins the field lines up with the fields of the rows that have no button.
    l->setContentsMargins(0, 0, 0, 0);
    // The stretch factor gives the field all the spare width, while the buttons keep their natural
    // size. Entering this layout also makes w the parent of the field and its buttons, in place of
    // the widget they were created on.
    l->addWidget(campo, 1);
    for (QToolButton *b : botoes)
        l->addWidget(b);
    return w;
}

// Creates the form and installs it as the layout of pai, so it may be called once per widget: a
// widget that already has a layout does not take a second one.
QFormLayout *Formulario(QWidget *pai)
{
    auto *f = new QFormLayout(pai);
    // Labels go above their fields instead of beside them, which leaves the fields the full width
    // of a window that is just 343 pixels wide.
    f->setRowWrapPolicy(QFormLayout::WrapAllRows);
    f->setContentsMargins(4, 4, 4, 4);
    f->setVerticalSpacing(2);
    return f;
}

// A page whose content scrolls when it is taller than the window.
QWidget *Rolavel(QWidget *conteudo)
{
    // Created without a parent because the tab widget adopts it when the page is added; the scroll
    // area in turn takes ownership of the content.
    auto *s = new QScrollArea;
    s->setWidget(conteudo);
    // Lets the content follow the width of the viewport, so the fields stretch with it; without
    // this the content would stay at its own size.
    s->setWidgetResizable(true);
    s->setFrameShape(QFrame::NoFrame);
    return s;
}

} // namespace

// Builds the certificate page: the four library lists, the certificate's file, password and serial
// number, the buttons that show its data, and the hash test. The lists are created empty, and what
// they offer comes with the binding in Liga.
QWidget *TfrmConfFISJanela::PaginaCertificado()
{
    auto *p = new QWidget;
    auto *f = Formulario(p);
    cbSSLLib = new QComboBox(p);
    cbCryptLib = new QComboBox(p);
    cbHttpLib = new QComboBox(p);
    cbXmlSignLib = new QComboBox(p);
    f->addRow(QStringLiteral("SSLLib"), cbSSLLib);
    f->addRow(QStringLiteral("CryptLib"), cbCryptLib);
    f->addRow(QStringLiteral("HttpLib"), cbHttpLib);
    f->addRow(QStringLiteral("XMLSignLib"), cbXmlSignLib);

    auto *cert = new QGroupBox(QStringLiteral("Certificado"), p);
    // The group box gets a form of its own, separate from the page's, and enters the page's form
    // below as a single row.
    auto *fc = Formulario(cert);
    edtCaminho = new QLineEdit(cert);
    sbtnCaminhoCert = Botao(cert);
    edtSenha = new QLineEdit(cert);
    // The password is masked on screen; the binding still carries the real text to the service.
    SetPasswordChar(edtSenha, u'*');
    edtNumSerie = new QLineEdit(cert);
    sbtnGetCert = Botao(cert);
    SpeedButton1 = Botao(cert);
    // Two buttons stand beside the serial number, so this one gets a different sign: "..." asks
    // the component to select a certificate, "=" opens the grid of the store.
    SpeedButton1->setText(QStringLiteral("="));
    fc->addRow(QStringLiteral("Caminho"), ComBotao(cert, edtCaminho, {sbtnCaminhoCert}));
    fc->addRow(QStringLiteral("Senha"), edtSenha);
    fc->addRow(QStringLiteral("Número de Série"), ComBotao(cert, edtNumSerie, {sbtnGetCert, SpeedButton1}));
    f->addRow(cert);

    btDataValidade = NewButton(QStringLiteral("Data de Validade"), p);
    btNumSerie = NewButton(QStringLiteral("Num.Série"), p);
    btSubjectName = NewButton(QStringLiteral("Subject Name"), p);
    btCNPJ = NewButton(QStringLiteral("CNPJ"), p);
    btIssuerName = NewButton(QStringLiteral("Issuer Name"), p);
    // The five data buttons are split over two lines, three and two, as they would not fit the
    // window's width on one.
    auto *linha1 = new QHBoxLayout;
    auto *linha2 = new QHBoxLayout;
    for (QPushButton *b : {btDataValidade, btNumSerie, btSubjectName})
        linha1->addWidget(b);
    for (QPushButton *b : {btCNPJ, btIssuerName})
        linha2->addWidget(b);
    // A layout added without a label spans both columns of the form, and the form becomes its
    // owner.
    f->addRow(linha1);
    f->addRow(linha2);

    auto *hash = new QGroupBox(QStringLiteral("Calculo de Hash e assinatura"), p);
    auto *lh = new QHBoxLayout(hash);
    // A sample text, so the button can be tried at once. This field and the check box beside it
    // are not bound to the service: they are read at the click and forgotten with the window.
    Edit1 = new QLineEdit(QStringLiteral("0123456789"), hash);
    cbAssinar = new QCheckBox(QStringLiteral("Assinar"), hash);
    cbAssinar->setChecked(true);
    btSha256 = NewButton(QStringLiteral("SHA256+RSA"), hash);
    lh->addWidget(Edit1, 1);
    lh->addWidget(cbAssinar);
    lh->addWidget(btSha256);
    f->addRow(hash);
    btHTTPS = NewButton(QStringLiteral("HTTPS sem Certificado"), p);
    btX509 = NewButton(QStringLiteral("Leitura de X509"), p);
    auto *linha3 = new QHBoxLayout;
    linha3->addWidget(btHTTPS);
    linha3->addWidget(btX509);
    f->addRow(linha3);
    return Rolavel(p);
}

// Builds the general page. It is returned without a scroll area, so its rows have to fit the
// height of the tab; the stretch under the group keeps them together at the top.
QWidget *TfrmConfFISJanela::PaginaGeral()
{
    auto *p = new QWidget;
    auto *l = new QVBoxLayout(p);
    auto *g = new QGroupBox(QStringLiteral("Geral"), p);
    l->addWidget(g);
    l->addStretch();
    auto *f = Formulario(g);
    edtPathLogs = new QLineEdit(g);
    sbtnPathSalvar = Botao(g);
    ckSalvar = new QCheckBox(QStringLiteral("Salvar Arquivos de Envio e Resposta"), g);
    cbxAtualizarXML = new QCheckBox(QStringLiteral("Atualizar XML"), g);
    cbxExibirErroSchema = new QCheckBox(QStringLiteral("Exibir Erro Schema"), g);
    edtFormatoAlerta = new QLineEdit(g);
    cbxRetirarAcentos = new QCheckBox(QStringLiteral("Retirar Acentos dos XMLs enviados"), g);
    cbVersaoDF = new QComboBox(g);
    edtIdToken = new QLineEdit(g);
    // Limits what can be typed to six characters; a shorter identifier is accepted as it is.
    edtIdToken->setMaxLength(6);
    edtToken = new QLineEdit(g);
    // The token starts masked; holding chMostrarToken down switches the field's echo mode and
    // letting go restores it.
    SetPasswordChar(edtToken, u'*');
    chMostrarToken = new QCheckBox(QStringLiteral("mostrar"), g);
    // This row is put together by hand because ComBotao takes tool buttons, and here a check box
    // stands beside the field.
    auto *token = new QWidget(g);
    auto *linhaToken = new QHBoxLayout(token);
    linhaToken->setContentsMargins(0, 0, 0, 0);
    linhaToken->addWidget(edtToken, 1);
    linhaToken->addWidget(chMostrarToken);
    edtPathSchemas = new QLineEdit(g);
    spPathSchemas = Botao(g);
    // A row without a label, unlike the schema folder at the end of the form, which has its text
    // above it.
    f->addRow(ComBotao(g, edtPathLogs, {sbtnPathSalvar}));
    f->addRow(ckSalvar);
    f->addRow(cbxAtualizarXML);
    f->addRow(cbxExibirErroSchema);
    f->addRow(QStringLiteral("Formato Alerta"), edtFormatoAlerta);
    f->addRow(cbxRetirarAcentos);
    f->addRow(QStringLiteral("Versão Documento Fiscal"), cbVersaoDF);
    f->addRow(QStringLiteral("IdToken/IdCSC"), edtIdToken);
    f->addRow(QStringLiteral("Token/CSC"), token);
    f->addRow(QStringLiteral("Diretórios com os arquivos XSD(Schemas)"), ComBotao(g, edtPathSchemas, {spPathSchemas}));
    return p;
}

// Builds the web service page from three groups stacked in one column: destination and transport,
// proxy, and the waiting for the answer. They are taller than the window together, hence the
// scroll area.
QWidget *TfrmConfFISJanela::PaginaWebService()
{
    auto *p = new QWidget;
    auto *l = new QVBoxLayout(p);
    l->setContentsMargins(2, 2, 2, 2);   // the page's width goes to its groups: it never scrolls sideways
    auto *ws = new QGroupBox(QStringLiteral("WebService"), p);
    auto *f = Formulario(ws);
    cbUF = new QComboBox(ws);
    // Radio buttons exclude each other among those with the same parent, so the box does more than
    // frame the pair: it makes Produção and Homologação one choice, apart from any other radio
    // buttons.
    auto *amb = new QGroupBox(QStringLiteral("Selecione o Ambiente de Destino"), ws);
    auto *la = new QHBoxLayout(amb);
    rbProducao = new QRadioButton(QStringLiteral("Produção"), amb);
    rbHomologacao = new QRadioButton(QStringLiteral("Homologação"), amb);
    la->addWidget(rbProducao);
    la->addWidget(rbHomologacao);
    cbxVisualizar = new QCheckBox(QStringLiteral("Visualizar Mensagem"), ws);
    cbxSalvarSOAP = new QCheckBox(QStringLiteral("Salvar envelope SOAP"), ws);
    seTimeOut = new QSpinBox(ws);
    cbSSLType = new QComboBox(ws);
    // The tooltip explains why the list may be greyed: AtualizaSSLLibsCombo enables it according
    // to the HttpLib in use.
    cbSSLType->setToolTip(QStringLiteral("Depende de configuração de  SSL.HttpLib"));
    f->addRow(QStringLiteral("Selecione UF de Destino:"), cbUF);
    f->addRow(amb);
    f->addRow(cbxVisualizar);
    f->addRow(cbxSalvarSOAP);
    f->addRow(QStringLiteral("TimeOut"), seTimeOut);
    f->addRow(QStringLiteral("SSLType"), cbSSLType);
    edtArquivoCA = new QLineEdit(ws);
    edtArquivoCA->setToolTip(QStringLiteral("Arquivo PEM das autoridades certificadoras confiadas além das do sistema"));
    sbtnArquivoCA = Botao(ws);
    f->addRow(QStringLiteral("Arquivo CA"), ComBotao(ws, edtArquivoCA, {sbtnArquivoCA}));

    auto *proxy = new QGroupBox(QStringLiteral("Proxy"), p);
    // A plain form and not Formulario: these labels are short enough to stand beside their fields,
    // which saves height on the tallest page. The same goes for the group after it.
    auto *fp = new QFormLayout(proxy);
    fp->setContentsMargins(4, 4, 4, 4);
    edtProxyHost = new QLineEdit(proxy);
    edtProxyPorta = new QLineEdit(proxy);
    edtProxyUser = new QLineEdit(proxy);
    edtProxySenha = new QLineEdit(proxy);
    SetPasswordChar(edtProxySenha, u'*');
    fp->addRow(QStringLiteral("Host"), edtProxyHost);
    fp->addRow(QStringLiteral("Porta"), edtProxyPorta);
    fp->addRow(QStringLiteral("Usuário"), edtProxyUser);
    fp->addRow(QStringLiteral("Senha"), edtProxySenha);

    auto *ret = new QGroupBox(QStringLiteral("Retorno de Envio de NFe"), p);
    auto *fr = new QFormLayout(ret);
    fr->setContentsMargins(4, 4, 4, 4);
    cbxAjustarAut = new QCheckBox(QStringLiteral("Ajustar Automaticamente prop. \"Aguardar\""), ret);
    // The three waiting values are text fields, not spin boxes, so they can be left empty. After a
    // save the window writes them again from the service's controls, as the settings read back may
    // differ from what was typed.
    edtAguardar = new QLineEdit(ret);
    edtAguardar->setToolTip(QStringLiteral("Aguardar quantos segundos para primeira consulta de retorno de envio"));
    edtTentativas = new QLineEdit(ret);
    edtIntervalo = new QLineEdit(ret);
    fr->addRow(cbxAjustarAut);
    fr->addRow(QStringLiteral("Aguardar"), edtAguardar);
    fr->addRow(QStringLiteral("Tentativas"), edtTentativas);
    fr->addRow(QStringLiteral("Intervalo"), edtIntervalo);
    for (QGroupBox *g : {ws, proxy, ret})
        l->addWidget(g);
    // Takes up the spare height, so the groups stay at the top instead of being spread over the
    // page.
    l->addStretch();
    return Rolavel(p);
}

// Builds the page that says which files are kept and where: the check boxes first, then one folder
// row for each kind of document.
QWidget *TfrmConfFISJanela::PaginaArquivos()
{
    auto *p = new QWidget;
    auto *f = Formulario(p);
    cbxSalvarArqs = new QCheckBox(QStringLiteral("Salvar Arquivos em Pastas Separadas"), p);
    cbxPastaMensal = new QCheckBox(QStringLiteral("Criar Pastas Mensalmente"), p);
    cbxAdicionaLiteral = new QCheckBox(QStringLiteral("Adicionar Literal no nome das pastas"), p);
    cbxEmissaoPathNFe = new QCheckBox(QStringLiteral("Salvar NFe pelo campo Data de Emissão"), p);
    cbxSalvaPathEvento = new QCheckBox(QStringLiteral("Salvar Arqs de Eventos"), p);
    cbxSepararPorCNPJ = new QCheckBox(QStringLiteral("Separar Arqs pelo CNPJ do Certificado"), p);
    cbxSepararPorModelo = new QCheckBox(QStringLiteral("Separar Arqs pelo Modelo do Documento"), p);
    // The order in this list is the order on the page, as each box is added to the form as a row
    // of its own.
    for (QCheckBox *c : {cbxSalvarArqs, cbxPastaMensal, cbxAdicionaLiteral, cbxEmissaoPathNFe, cbxSalvaPathEvento,
                         cbxSepararPorCNPJ, cbxSepararPorModelo})
        f->addRow(c);
    // Holds the addresses of the member pointers, not their values, because the widgets do not
    // exist yet: the loop creates them and stores them through these addresses. A plain QLineEdit
    // * here would copy an unset pointer and leave the member unset.
    const std::tuple<const char16_t *, QLineEdit **, QToolButton **> pastas[] = {
        {u"Pasta Arquivos NFe", &edtPathNFe, &sbPathNFe},
        {u"Pasta Arquivos Cancelamento", &edtPathCan, &sbPathCan},
        {u"Pasta Arquivos CC-e - Carta de Correção", &edtPathCCe, &sbPathCCe},
        {u"Pasta Arquivos Inutilização", &edtPathInu, &sbPathInu},
        {u"Pasta Arquivos DPEC", &edtPathDPEC, &sbPathDPEC},
        {u"Pasta Arquivos Evento", &edtPathEvento, &sbPathEvento},
    };
    for (const auto &[rotulo, campo, botao] : pastas) {
        *campo = new QLineEdit(p);
        *botao = Botao(p);
        // Comes after both assignments, as it puts the newly created field and button on one line.
        // The buttons are connected later, in the constructor, through its own table of button and
        // field pairs.
        f->addRow(QString::fromUtf16(rotulo), ComBotao(p, *campo, {*botao}));
    }
    return Rolavel(p);
}

// Builds the page of the printed document: logo, orientation, and one template for each of the two
// models with its picker and its editor button.
QWidget *TfrmConfFISJanela::PaginaDanfe()
{
    auto *p = new QWidget;
    auto *f = Formulario(p);
    edtLogoMarca = new QLineEdit(p);
    sbtnLogoMarca = Botao(p);
    // As the common parent, this box makes Retrato and Paisagem exclude each other; Liga binds the
    // pair as one control, rgTipoDanfe.
    auto *tipo = new QGroupBox(QStringLiteral("DANFE"), p);
    auto *lt = new QHBoxLayout(tipo);
    rbRetrato = new QRadioButton(QStringLiteral("Retrato"), tipo);
    rbPaisagem = new QRadioButton(QStringLiteral("Paisagem"), tipo);
    lt->addWidget(rbRetrato);
    lt->addWidget(rbPaisagem);
    edModImpressao = new QLineEdit(p);
    SpeedButton2 = Botao(p);
    edModImpressaoNFe = new QLineEdit(p);
    SpeedButton3 = Botao(p);
    btAjustaDanfeNFCe = NewButton(QStringLiteral("AJUSTA DANFE NFCE"), p);
    btAjustaDanfeNFe = NewButton(QStringLiteral("AJUSTA DANFE NFE"), p);
    f->addRow(QStringLiteral("Logo Marca"), ComBotao(p, edtLogoMarca, {sbtnLogoMarca}));
    f->addRow(tipo);
    f->addRow(QStringLiteral("Caminho Fr3 [NFCe]"), ComBotao(p, edModImpressao, {SpeedButton2}));
    f->addRow(QStringLiteral("Caminho Fr3 [NFe]"), ComBotao(p, edModImpressaoNFe, {SpeedButton3}));
    f->addRow(btAjustaDanfeNFCe);
    f->addRow(btAjustaDanfeNFe);
    // The few rows fit the tab's height, so the page goes without a scroll area.
    return p;
}

// Builds the e-mail page. Nothing is checked or sent from here: the values reach the service
// through the binding and are used when a document is e-mailed.
QWidget *TfrmConfFISJanela::PaginaEmail()
{
    auto *p = new QWidget;
    auto *f = Formulario(p);
    edtSmtpHost = new QLineEdit(p);
    edtSmtpPort = new QLineEdit(p);
    edtSmtpUser = new QLineEdit(p);
    edtSmtpPass = new QLineEdit(p);
    SetPasswordChar(edtSmtpPass, u'*');
    edtEmailAssunto = new QLineEdit(p);
    cbEmailSSL = new QCheckBox(QStringLiteral("SMTP exige conexão segura"), p);
    // The message is plain text over several lines, so it has its own widget type and is bound on
    // its own in Liga, not through the table of line edits.
    mmEmailMsg = new QPlainTextEdit(p);
    f->addRow(QStringLiteral("Servidor SMTP"), edtSmtpHost);
    f->addRow(QStringLiteral("Porta"), edtSmtpPort);
    f->addRow(QStringLiteral("Usuário"), edtSmtpUser);
    f->addRow(QStringLiteral("Senha"), edtSmtpPass);
    f->addRow(QStringLiteral("Assunto do email enviado"), edtEmailAssunto);
    f->addRow(cbEmailSSL);
    f->addRow(QStringLiteral("Mensagem do Email"), mmEmailMsg);
    return p;
}

// Ties each settings widget to the value control of the same name in the service. It must run
// once, after all the pages are built, because it passes on pointers that they set. Inside the
// class the name Liga finds this member and hides the free functions, so those are called as
// ::Liga, and the types of the arguments pick the overload.
void TfrmConfFISJanela::Liga()
{
    // The three-argument calls also give an action to run on a change: the four libraries and the
    // SSL type take effect on the component at once. The version and state lists have none and are
    // read when used.
    TfrmConfFIS &c = fConf;
    ::Liga(cbSSLLib, c.cbSSLLib, Guarded([this] { cbSSLLibChange(); }));
    ::Liga(cbCryptLib, c.cbCryptLib, Guarded([this] { cbCryptLibChange(); }));
    ::Liga(cbHttpLib, c.cbHttpLib, Guarded([this] { cbHttpLibChange(); }));
    ::Liga(cbXmlSignLib, c.cbXmlSignLib, Guarded([this] { cbXmlSignLibChange(); }));
    ::Liga(cbSSLType, c.cbSSLType, Guarded([this] { cbSSLTypeChange(); }));
    ::Liga(cbVersaoDF, c.cbVersaoDF);
    ::Liga(cbUF, c.cbUF);
    ::Liga({rbProducao, rbHomologacao}, c.rgTipoAmb);
    ::Liga({rbRetrato, rbPaisagem}, c.rgTipoDanfe);
    ::Liga(seTimeOut, c.seTimeOut);
    ::Liga(mmEmailMsg, c.mmEmailMsg);
    // Each line edit stands beside the control that keeps its text. A field missing here would
    // still appear in the window, but what is typed in it would never reach the service, so a new
    // setting needs its pair in this table.
    const std::pair<QLineEdit *, TValueEdit *> edits[] = {
        {edtCaminho, &c.edtCaminho},         {edtSenha, &c.edtSenha},
        {edtNumSerie, &c.edtNumSerie},       {edtPathLogs, &c.edtPathLogs},
        {edtFormatoAlerta, &c.edtFormatoAlerta}, {edtIdToken, &c.edtIdToken},
        {edtToken, &c.edtToken},             {edtPathSchemas, &c.edtPathSchemas},
        {edtProxyHost, &c.edtProxyHost},     {edtProxyPorta, &c.edtProxyPorta},
        {edtProxyUser, &c.edtProxyUser},     {edtProxySenha, &c.edtProxySenha},
        {edtAguardar, &c.edtAguardar},       {edtTentativas, &c.edtTentativas},
        {edtIntervalo, &c.edtIntervalo},     {edtPathNFe, &c.edtPathNFe},
        {edtPathCan, &c.edtPathCan},         {edtPathCCe, &c.edtPathCCe},
        {edtPathInu, &c.edtPathInu},         {edtPathDPEC, &c.edtPathDPEC},
        {edtPathEvento, &c.edtPathEvento},   {edtLogoMarca, &c.edtLogoMarca},
        {edModImpressao, &c.edModImpressao}, {edModImpressaoNFe, &c.edModImpressaoNFe},
        {edtSmtpHost, &c.edtSmtpHost},       {edtSmtpPort, &c.edtSmtpPort},
        {edtSmtpUser, &c.edtSmtpUser},       {edtSmtpPass, &c.edtSmtpPass},
        {edtEmailAssunto, &c.edtEmailAssunto}, {edtArquivoCA, &c.edtArquivoCA},
    };
    // The table holds addresses of controls that belong to the service, so they outlast the
    // window; each one is passed on by reference.
    for (const auto &[w, v] : edits)
        ::Liga(w, *v);
    // The same for the check boxes. Two are left out on purpose of their use: cbAssinar is read
    // straight from the widget by the hash test, and chMostrarToken just unmasks the token, so
    // neither is a setting to keep.
    const std::pair<QCheckBox *, TValueCheck *> checks[] = {
        {ckSalvar, &c.ckSalvar},                     {cbxAtualizarXML, &c.cbxAtualizarXML},
        {cbxExibirErroSchema, &c.cbxExibirErroSchema}, {cbxRetirarAcentos, &c.cbxRetirarAcentos},
        {cbxVisualizar, &c.cbxVisualizar},           {cbxSalvarSOAP, &c.cbxSalvarSOAP},
        {cbxAjustarAut, &c.cbxAjustarAut},           {cbxSalvarArqs, &c.cbxSalvarArqs},
        {cbxPastaMensal, &c.cbxPastaMensal},         {cbxAdicionaLiteral, &c.cbxAdicionaLiteral},
        {cbxEmissaoPathNFe, &c.cbxEmissaoPathNFe},   {cbxSalvaPathEvento, &c.cbxSalvaPathEvento},
        {cbxSepararPorCNPJ, &c.cbxSepararPorCNPJ},   {cbxSepararPorModelo, &c.cbxSepararPorModelo},
        {cbEmailSSL, &c.cbEmailSSL},
    };
    for (const auto &[w, v] : checks)
        ::Liga(w, *v);
}
