// The demo installation used as a newcomer uses it: set up, started with
// ADMIN's login, a sale entered at the counter from the keyboard and issued
// against the tests' own authority on 127.0.0.1 (the services file beside
// the program and the CA file of the settings pointing at it), the receipt
// read back by pdftotext and zbarimg.
#include "app/setup/demo_setup.h"

#include "app/counter/caixa.h"
#include "app/shell/frm_principal.h"
#include "app/shell/program.h"
#include "app/home/program_folder.h"
#include "app/shell/qt_translations.h"
#include "app/shell/startup_test_support.h"
#include "fiscal/core/ini_file.h"
#include "nfe/engine/fis_nfe.h"
#include "nfe/engine/local_authority_test_support.h"
#include "platform/report/report_test_support.h"
#include "platform/ui/window_registry.h"
#include "testing/qstring_printer.h"

#include <QComboBox>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <cstdio>
#include <deque>
#include <map>

#include <fcntl.h>
#include <unistd.h>

namespace {

// What the set-up wrote to the standard error stream.
QString ErrosDe(const std::function<void()> &passo)
{
    const QString arquivo = TempTemplate("demo-stderr").replace("XXXXXX", QString::number(getpid()));
    fflush(stderr);
    const int salvo = dup(2);
    const int fd = open(arquivo.toLocal8Bit().constData(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    dup2(fd, 2);
    close(fd);
    try {
        passo();
    } catch (...) {
        fflush(stderr);
        dup2(salvo, 2);
        close(salvo);
        throw;
    }
    fflush(stderr);
    dup2(salvo, 2);
    close(salvo);
    QFile f(arquivo);
    const QString texto = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    QFile::remove(arquivo);
    return texto;
}

// The boxes as the cashier meets them, each expected in turn by the start
// of its text and answered; one with a picture name is shown as the program
// shows it (Qt's box, in Portuguese), photographed and answered by its button.
class TCaixas : public TBoxHandler {
public:
    TCaixas() : anterior_(SetBoxHandler(this)) {}
    ~TCaixas() override
    {
        SetBoxHandler(anterior_);
        for (const QString &f : Falhas())
            ADD_FAILURE() << f.toStdString();
    }
    void Espera(const QString &inicio, TModalResult resposta = mrOk, const char *foto = nullptr)
    {
        pendentes_.push_back({inicio, resposta, foto});
    }
    TBoxAnswer Show(const TBoxRequest &r) override
    {
        textos_ << r.text;
        if (pendentes_.empty() || !r.text.startsWith(pendentes_.front().inicio)) {
            inesperadas_ << r.text;
            return {mrNo, QString()};
        }
        const Passo p = pendentes_.front();
        pendentes_.pop_front();
        if (!p.foto)
            return {p.resposta, r.value};
        SetBoxHandler(nullptr);
        QTimer::singleShot(0, [this, p] { Fotografar(p); });
        const TBoxAnswer a = AskBox(r);
        SetBoxHandler(this);
        return a;
    }
    QStringList Falhas() const
    {
        QStringList f;
        for (const QString &t : inesperadas_)
            f << "caixa inesperada: " + t;
        for (const Passo &p : pendentes_)
            f << "caixa esperada e não mostrada: " + p.inicio;
        return f;
    }
    const QStringList &Textos() const { return textos_; }
    // The button texts of each box photographed.
    const QStringList &Botoes() const { return botoes_; }

private:
    struct Passo {
        QString inicio;
        TModalResult resposta;
        const char *foto;
    };
    void Fotografar(const Passo &p)
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            inesperadas_ << "nenhuma caixa do Qt para " + p.inicio;
            return;
        }
        for (QAbstractButton *b : box->buttons())
            botoes_ << b->text().remove(u'&');
        Screenshot(*box, p.foto);
        const auto botao = p.resposta == mrYes ? QMessageBox::Yes : p.resposta == mrNo ? QMessageBox::No : QMessageBox::Ok;
        if (QAbstractButton *b = box->button(botao))
            b->click();
        else
            box->reject();
    }

    TBoxHandler *anterior_;
    std::deque<Passo> pendentes_;
    QStringList textos_, inesperadas_, botoes_;
};

// The demo installation in a folder of its own, the local authority that
// trusts its test certificate, and the program started on it.
class TDemoNoAr {
public:
    TDemoNoAr()
    {
        OffscreenApp();
        CarregarTraducoesQt(*QCoreApplication::instance());
        qputenv("VNFISCOR_HOME", home.path().toUtf8());
        Protect::SetKeyFilePath(home.filePath("protecao.key"));
        errosDaInstalacao = ErrosDe([this] {
            senha = CriarInstalacaoDemo(home.path(), 1000, vnftest::TemplatesDir(),
                                        vnftest::SharedDir() + "/schemas/PL_009_V4");
        });
        sefaz = std::make_unique<EngineTest::TAutoridadeLocal>(home.filePath("certificado-teste.pem"));
        {
            // What a user writes: the services file beside the program, the CA file in the settings.
            TFisNFe servicos(nullptr);
            sefaz->Configurar(servicos, home.path(), QStringLiteral("SP"));
            TMemIniFile ini(home.filePath("vnFiscor.ini"));
            ini.WriteString("WebService", "ArquivoCA", sefaz->CaServidor());
            ini.UpdateFile();
        }
        QFile::remove(SettingsFileName());
        QFile::copy(home.filePath("vnFiscor.ini"), SettingsFileName());
    }
    ~TDemoNoAr()
    {
        frm.reset();
        dm.reset();
        Tfrm_Principal::CriarServicoEmissao = nullptr;
        Protect::SetKeyFilePath(QString());
        qunsetenv("VNFISCOR_HOME");
    }

    // The program's start with ADMIN's login; false when it ended.
    bool Iniciar()
    {
        dm = std::make_unique<TdmConexao>();
        frm = std::make_unique<Tfrm_Principal>();
        PrepararPrograma(*dm, *frm);
        TModalScript modals;
        modals.Expect("TfrmLogin", [this](QDialog &d) {
            Screenshot(d, "demo_login.png");
            LoginAs("ADMIN", senha)(d);
        });
        if (!frm->FormCreate())
            return false;
        frm->show();
        QApplication::setActiveWindow(frm.get());
        return modals.Failures().isEmpty();
    }

    template <typename W>
    W *Controle(const char *nome) const
    {
        W *w = frm->findChild<W *>(QString::fromLatin1(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    void Tecla(int key)
    {
        QWidget *w = QApplication::focusWidget() ? QApplication::focusWidget() : frm.get();
        QTest::keyClick(w, Qt::Key(key));
    }
    void Digita(const char *edit, const QString &texto)
    {
        QLineEdit *e = Controle<QLineEdit>(edit);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Return);
    }
    // A new sale (F2), its items by code and quantity, closed (F8) and paid in cash.
    void Venda(const std::vector<std::pair<const char *, const char *>> &itens, const char *pago)
    {
        Tecla(Qt::Key_F2);
        for (const auto &[codigo, quantidade] : itens) {
            Digita("edCodProd", QString::fromLatin1(codigo));
            Digita("edQuantProd", QString::fromLatin1(quantidade));
            QTest::mouseClick(Controle<QPushButton>("btConfirmaProd"), Qt::LeftButton);
        }
        Tecla(Qt::Key_F8);
        QComboBox *formas = Controle<QComboBox>("cbFormaPgto");
        formas->hidePopup();
        formas->setCurrentIndex(formas->findText("01", Qt::MatchStartsWith));
        Digita("edVlrPgto", QString::fromLatin1(pago));
        formas->hidePopup();
    }
    // Stores it (F3) once the store command is on, as the cashier waits for it.
    void Grava()
    {
        QPushButton *gravar = Controle<QPushButton>("btGravaNFCE");
        EXPECT_TRUE(QTest::qWaitFor([gravar] { return gravar->isEnabled(); }, 5000));
        Tecla(Qt::Key_F3);
    }

    // The rows of NFCE_CAPA, in order: STATUS_NF, CAM_XML, CHAVE_NF, PROT_NF, TOTAL.
    std::vector<QStringList> Capas() const
    {
        TZQuery q(&dm->conexFDB);
        q.SQL.Add("select STATUS_NF, CAM_XML, CHAVE_NF, PROT_NF, TOTAL from NFCE_CAPA order by CODIGO");
        q.Open();
        std::vector<QStringList> r;
        for (q.First(); !q.Eof(); q.Next())
            r.push_back({q.FieldByName("STATUS_NF").AsString().trimmed(), q.FieldByName("CAM_XML").AsString(),
                         q.FieldByName("CHAVE_NF").AsString(), q.FieldByName("PROT_NF").AsString(),
                         q.FieldByName("TOTAL").AsString()});
        return r;
    }
    QStringList Pdfs() const
    {
        QStringList r;
        for (const QFileInfo &f : QDir(home.filePath("pdf")).entryInfoList({"*.pdf"}, QDir::Files, QDir::Name))
            r << f.filePath();
        return r;
    }

    QTemporaryDir home{TempTemplate("demo-road")};
    QString senha;
    QString errosDaInstalacao;
    std::unique_ptr<EngineTest::TAutoridadeLocal> sefaz;
    std::unique_ptr<TdmConexao> dm;
    std::unique_ptr<Tfrm_Principal> frm;
};

// The stored document's QR Code text.
QString QrCodeDe(const QString &xml)
{
    QFile f(xml);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QString texto = QString::fromUtf8(f.readAll());
    const QRegularExpression qr(QStringLiteral("<qrCode>(?:<!\\[CDATA\\[)?(.*?)(?:\\]\\]>)?</qrCode>"));
    return qr.match(texto).captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// An amount as the receipt prints it ("17,50").
double Valor(const QString &texto) { return QString(texto).remove(u'.').replace(u',', u'.').toDouble(); }

// The receipt goes as PDF only on a workstation without a default printer.
bool SemImpressora() { return QPrinterInfo::defaultPrinterName().isEmpty(); }

constexpr const char *kAutorizada = "NFC-e AUTORIZADA\rSem impressora: recibo salvo em ";
constexpr const char *kContingencia = "NFC-e EMITIDA EM CONTINGÊNCIA\rSem impressora: recibo salvo em ";

TEST(DemoInstallation, IssuesItsFirstSaleAgainstTheLocalAuthority)
{
    if (!SemImpressora())
        GTEST_SKIP() << "a default printer would get the receipt";
    TDemoNoAr demo;
    EXPECT_EQ(demo.errosDaInstalacao, QString());
    // "CALCULA PIS/COFINS" on in the parameters, so that the receipt has taxes to show.
    {
        TZConnection con;
        con.Database = demo.home.filePath("BD/NFCE.FDB");
        con.Connect();
        ExecSql(con, "update NFCE_PARAM set CALC_PIS_COFINS = 1, ALIQ_PIS = 1.65, ALIQ_COFINS = 7.60");
    }
    ASSERT_TRUE(demo.Iniciar());
    TCaixas caixas;
    caixas.Espera("Deseja enviar NFCE agora?", mrYes, "demo_pergunta_enviar.png");
    caixas.Espera(QString::fromUtf8(kAutorizada), mrOk, "demo_autorizada.png");
    // Three waters and a coffee, paid with 30.
    demo.Venda({{"1", "3"}, {"4", "1"}}, "30");
    Screenshot(*demo.frm, "demo_venda.png");
    demo.Grava();
    EXPECT_EQ(caixas.Botoes(), (QStringList{"Sim", "Não", "OK"}));

    const auto capas = demo.Capas();
    ASSERT_EQ(capas.size(), 1u);
    EXPECT_EQ(capas[0][0], "AUTORIZADA");
    const QString xml = capas[0][1];
    EXPECT_TRUE(QFile::exists(xml)) << Q(xml);
    EXPECT_TRUE(xml.endsWith(capas[0][2] + "-nfe.xml")) << Q(xml);
    EXPECT_FALSE(capas[0][3].isEmpty());
    EXPECT_EQ(demo.sefaz->Contagem("NFeAutorizacao4"), 1);
    EXPECT_TRUE(demo.sefaz->Erros().empty()) << demo.sefaz->Erros().front();

    const QStringList pdfs = demo.Pdfs();
    ASSERT_EQ(pdfs.size(), 1) << Q(pdfs.join(", "));
    EXPECT_TRUE(caixas.Textos().last().endsWith(pdfs[0])) << Q(caixas.Textos().last());
    const QString qrCode = QrCodeDe(xml);
    EXPECT_TRUE(qrCode.startsWith("https://")) << Q(qrCode);
    EXPECT_EQ(ReportTest::Simbolos(pdfs[0]), QStringList{"QR-Code:" + qrCode});

    const QString texto = ReportTest::PdfTexto(pdfs[0]).simplified();
    double soma = 0;
    int linhas = 0;
    for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral("x [\\d.,]+ = ([\\d.]*\\d+,\\d\\d)")).globalMatch(texto)) {
        soma += Valor(m.captured(1));
        ++linhas;
    }
    EXPECT_EQ(linhas, 2) << Q(texto);
    const QRegularExpressionMatch total = QRegularExpression(QStringLiteral("Valor total R\\$ ([\\d.]*\\d+,\\d\\d)")).match(texto);
    ASSERT_TRUE(total.hasMatch()) << Q(texto);
    EXPECT_DOUBLE_EQ(soma, Valor(total.captured(1)));
    EXPECT_DOUBLE_EQ(Valor(total.captured(1)), 25.0);
    const QRegularExpressionMatch tributos =
        QRegularExpression(QStringLiteral("Tributos Totais Incidentes \\(Lei Federal 12.741/2012\\): R\\$ ([\\d.]*\\d+,\\d\\d)")).match(texto);
    ASSERT_TRUE(tributos.hasMatch()) << Q(texto);
    EXPECT_DOUBLE_EQ(Valor(tributos.captured(1)), 2.31); // 1,65 % and 7,60 % of 25,00
}

TEST(DemoInstallation, AnUnreachableAuthoritySellsInContingencyAndBothGoLater)
{
    if (!SemImpressora())
        GTEST_SKIP() << "a default printer would get the receipts";
    TDemoNoAr demo;
    ASSERT_TRUE(demo.Iniciar());
    demo.sefaz->Parar(); // the store's connection drops
    {
        TCaixas caixas;
        caixas.Espera("Deseja enviar NFCE agora?", mrYes);
        caixas.Espera("NOTA SERA EMITIDA EM MODO CONTIGENCIA\rTRANSMITIR NFCE DENTRO DE 24HS");
        caixas.Espera(QString::fromUtf8(kContingencia));
        demo.Venda({{"1", "3"}, {"4", "1"}}, "30");
        demo.Grava();
    }
    auto capas = demo.Capas();
    ASSERT_EQ(capas.size(), 1u);
    EXPECT_EQ(capas[0][0], "CONTIGENCIA");
    EXPECT_TRUE(QFile::exists(capas[0][1])) << Q(capas[0][1]);
    ASSERT_EQ(demo.Pdfs().size(), 1);
    const QString recibo = ReportTest::PdfTexto(demo.Pdfs()[0]).simplified();
    EXPECT_TRUE(recibo.contains("EMITIDA EM CONTINGÊNCIA - Pendente de autorização")) << Q(recibo);

    // The next F2 starts a new sale, which goes the same way.
    {
        TCaixas caixas;
        caixas.Espera("Deseja enviar NFCE agora?", mrYes);
        caixas.Espera("NOTA SERA EMITIDA EM MODO CONTIGENCIA\rTRANSMITIR NFCE DENTRO DE 24HS");
        caixas.Espera(QString::fromUtf8(kContingencia));
        demo.Venda({{"3", "1"}}, "30");
        EXPECT_TRUE(demo.Controle<QWidget>("pnlDadosVenda")->isEnabled());
        demo.Grava();
    }
    capas = demo.Capas();
    ASSERT_EQ(capas.size(), 2u);
    EXPECT_EQ(capas[1][0], "CONTIGENCIA");

    // The connection is back; at the reminder, the next sale goes online and both follow.
    demo.sefaz->Retomar();
    demo.frm->Caixa->tVerificaContigenciaTimer();
    {
        TCaixas caixas;
        caixas.Espera("Deseja enviar NFCE agora?", mrYes);
        caixas.Espera(QString::fromUtf8(kAutorizada));
        caixas.Espera("EXISTE CUPOM EM MODO CONTIGENCIA\rDESEJA TRANSMITIR TODOS AGORA?", mrYes);
        caixas.Espera("NOTAS TRANSMITIDAS COM SUCESSO");
        demo.Venda({{"2", "2"}}, "10");
        demo.Grava();
    }
    capas = demo.Capas();
    ASSERT_EQ(capas.size(), 3u);
    for (const QStringList &c : capas) {
        EXPECT_EQ(c[0], "AUTORIZADA") << Q(c.join(" | "));
        EXPECT_FALSE(c[3].isEmpty()) << Q(c.join(" | "));
        EXPECT_TRUE(QFile::exists(c[1])) << Q(c[1]);
    }
    EXPECT_EQ(demo.sefaz->Contagem("NFeAutorizacao4"), 3);
    EXPECT_TRUE(demo.sefaz->Erros().empty()) << demo.sefaz->Erros().front();
}

// Every window the user can open fits a 1366 x 768 screen with its title bar
// (the window manager's frame and title bar come on top of the window's size).
TEST(DemoInstallation, EveryWindowFitsTheSmallestScreen)
{
    constexpr int kBarraTitulo = 30;
    TDemoNoAr demo;
    ASSERT_TRUE(demo.Iniciar());
    std::map<QString, QSize> tamanhos;
    tamanhos["Tfrm_Principal"] = demo.frm->size();
    Screenshot(*demo.frm, "demo_principal.png");
    TBoxScript caixas(TBoxScript::OthersAnswered);
    const TModalHandler anterior = SetModalHandler([&](QDialog &d) {
        d.show();
        QApplication::processEvents();
        const QString nome = ModalWindowName(d);
        tamanhos[nome] = d.size();
        Screenshot(d, ("demo_" + nome + ".png").toLatin1().constData());
        if (nome == "TfrmParametros") // the company window opens from here
            for (QPushButton *b : d.findChildren<QPushButton *>())
                if (b->text() == "CADASTRO EMPRESA")
                    b->click();
        d.hide();
        return int(QDialog::Rejected);
    });
    for (const QString &nome : RegisteredWindows())
        ShowRegisteredWindow(nome, demo.frm.get());
    for (QAction *item : {demo.frm->NFCE1, demo.frm->PARAMETROS1, demo.frm->pacConfifUsuario,
                          demo.frm->pacConfigTrocaSenhaUser, demo.frm->pacTrocaBD})
        item->trigger();
    SetModalHandler(anterior);

    for (const char *esperada : {"TfrmParametros", "TfrmEmpresa", "TfrmConfFIS", "TfrmCadCliente", "TfrmSpeedFiscal"})
        EXPECT_TRUE(tamanhos.count(esperada)) << esperada;
    for (const auto &[nome, tamanho] : tamanhos) {
        EXPECT_LE(tamanho.width(), 1366) << Q(nome);
        EXPECT_LE(tamanho.height(), 768 - kBarraTitulo) << Q(nome);
    }
}

} // namespace
