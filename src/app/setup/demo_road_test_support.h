// Test support of the demo installation's roads: the demo set up in a
// folder of its own, the tests' local authority trusting its certificate,
// the program started on it with ADMIN's login, the counter typed by keys,
// and the boxes met on the way expected in turn.
//
//   TDemoNoAr demo;  ASSERT_TRUE(demo.Iniciar());
//   TCaixas caixas;  caixas.Espera("Deseja enviar NFCE agora?", mrYes);
//   demo.Venda({{"1", "3"}}, "30");  demo.Grava();
//   Preenche(frm.edCep, "01310100");   // a register field: clicked, typed, left by Tab
#pragma once

#include "app/setup/demo_setup.h"

#include "app/setup/demo_certificate.h"

#include "app/counter/caixa.h"
#include "app/shell/frm_principal.h"
#include "app/shell/program.h"
#include "app/home/program_folder.h"
#include "app/shell/qt_translations.h"
#include "app/shell/startup_test_support.h"
#include "fiscal/core/ini_file.h"
#include "fiscal/validation/tax_id_validation.h"
#include "issuing/builder/ibscbs_simples_notice.h"
#include "nfe/engine/fis_nfe.h"
#include "nfe/engine/local_authority_test_support.h"
#include "platform/db/db_test_support.h"
#include "platform/db/z_query.h"
#include "platform/protect/protected_value.h"
#include "platform/report/report_test_support.h"
#include "platform/ui/window_registry.h"
#include "testing/qstring_printer.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <deque>
#include <map>

#include <fcntl.h>
#include <unistd.h>

namespace DemoTest {

// The box after a sale at a counter without a printer, before the receipt's path.
constexpr const char *kAutorizada = "NFC-e AUTORIZADA\rSem impressora: recibo salvo em ";
constexpr const char *kContingencia = "NFC-e EMITIDA EM CONTINGÊNCIA\rSem impressora: recibo salvo em ";

// What the set-up wrote to the standard error stream.
inline QString ErrosDe(const std::function<void()> &passo)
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

// The steps of src/app/setup/README.md that aim a demo installation at a
// test authority, and only they: the SP homologation addresses of the
// services file in the program folder go to the authority's address, the
// CA of its server certificate is the settings' "Arquivo CA". (The authority
// trusts the demo's certificado-teste.pem.)
inline void ApontarParaAutoridadeDeTeste(const QString &home, const QString &endereco, const QString &ca)
{
    TMemIniFile servicos(home + u'/' + kArquivoServicos);
    const std::pair<const char *, QString> hosts[] = {
        {"NFCe_SP_H", QStringLiteral("https://homologacao.nfce.fazenda.sp.gov.br")},
        {"NFe_SP_H", QStringLiteral("https://homologacao.nfe.fazenda.sp.gov.br")},
    };
    for (const auto &[secao, host] : hosts) {
        QStringList chaves;
        servicos.ReadSection(secao, chaves);
        for (const QString &chave : chaves) {
            const QString url = servicos.ReadString(secao, chave, QString());
            if (url.startsWith(host + u'/'))
                servicos.WriteString(secao, chave, endereco + url.mid(host.size()));
        }
    }
    servicos.UpdateFile();
    TMemIniFile ini(home + QStringLiteral("/vnFiscor.ini"));
    ini.WriteString("WebService", "ArquivoCA", ca);
    ini.UpdateFile();
}

// The demo installation in a folder of its own, the local authority that
// trusts its test certificate, and the program started on it. With
// `cnpjEmpresa` ("12.ABC.345/01DE-35") the company has that CNPJ instead,
// and the test certificate is made again for it.
class TDemoNoAr {
public:
    explicit TDemoNoAr(const QString &cnpjEmpresa = QString())
    {
        OffscreenApp();
        CarregarTraducoesQt(*QCoreApplication::instance());
        qputenv("VNFISCOR_HOME", home.path().toUtf8());
        Protect::SetKeyFilePath(home.filePath("protecao.key"));
        errosDaInstalacao = ErrosDe([this] {
            senha = CriarInstalacaoDemo(home.path(), 1000, vnftest::TemplatesDir(),
                                        vnftest::SharedDir() + "/schemas");
        });
        if (!cnpjEmpresa.isEmpty())
            TrocarCNPJDaEmpresa(cnpjEmpresa);
        sefaz = std::make_unique<EngineTest::TAutoridadeLocal>(home.filePath("certificado-teste.pem"));
        ApontarParaAutoridadeDeTeste(home.path(), sefaz->UrlBase(), sefaz->CaServidor());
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
        ScriptedBoxes caixas;
        if (const QString aviso = AvisoIbsCbsNaPartida(CrtDaEmpresa(), ToQDateTime(Date()).date()); !aviso.isEmpty())
            caixas.Expect(aviso, "Informação");
        const bool iniciou = frm->FormCreate();
        caixasDaPartida = caixas.Texts();
        if (!iniciou)
            return false;
        frm->show();
        QApplication::setActiveWindow(frm.get());
        return modals.Failures().isEmpty();
    }
    // The company's regime digit, as the program reads it at start.
    int CrtDaEmpresa() const
    {
        TZConnection con;
        con.Database = home.filePath("BD/NFCE.FDB");
        con.Connect();
        TZQuery q(&con);
        q.SQL.Add("select CRT from EMPRESA");
        q.Open();
        return q.IsEmpty() ? 0 : q.FieldByName("CRT").AsString().trimmed().left(1).toInt();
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
    // A new sale (F2), for the customer of that code when given (or found by
    // `nome`, a name or a piece of the CNPJ typed in the customer's name
    // field), its items by code and quantity, closed (F8) and paid in cash
    // (or by the payment code given).
    void Venda(const std::vector<std::pair<const char *, const char *>> &itens, const char *pago,
               const char *cliente = nullptr, const char *nome = nullptr, const char *forma = "01")
    {
        Tecla(Qt::Key_F2);
        if (cliente)
            Digita("edCodCliente", QString::fromLatin1(cliente));
        if (nome)
            Digita("edNomeCliente", QString::fromUtf8(nome));
        for (const auto &[codigo, quantidade] : itens) {
            Digita("edCodProd", QString::fromLatin1(codigo));
            Digita("edQuantProd", QString::fromLatin1(quantidade));
            QTest::mouseClick(Controle<QPushButton>("btConfirmaProd"), Qt::LeftButton);
        }
        Tecla(Qt::Key_F8);
        QComboBox *formas = Controle<QComboBox>("cbFormaPgto");
        formas->hidePopup();
        formas->setCurrentIndex(formas->findText(QString::fromLatin1(forma) + u'|', Qt::MatchStartsWith));
        EXPECT_GE(formas->currentIndex(), 0) << forma;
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
    // isql-fb's answer to one query on the installation's database, in
    // "SET LIST ON" form, on one line, blanks squeezed (a BLOB read cast to
    // text). The program's connection is closed meanwhile (the embedded
    // engine lets one process at a time open the file); it opens again on
    // its next query.
    QString Isql(const QString &sql)
    {
        dm->conexFDB.Disconnect();
        QString out = RunIsql(home.filePath("BD/NFCE.FDB"), QStringLiteral("SET LIST ON;\n") + sql + QStringLiteral(";\n"));
        return out.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")).trimmed();
    }
    QStringList Pdfs() const
    {
        QStringList r;
        for (const QFileInfo &f : QDir(home.filePath("pdf")).entryInfoList({"*.pdf"}, QDir::Files, QDir::Name))
            r << f.filePath();
        return r;
    }

    // The company's CNPJ in EMPRESA, and a test certificate of it under the
    // password the settings keep.
    void TrocarCNPJDaEmpresa(const QString &cnpj)
    {
        {
            TZConnection con;
            con.Database = home.filePath("BD/NFCE.FDB");
            con.Connect();
            TZQuery q(&con);
            q.SQL.Add("update EMPRESA set CGC = :CGC");
            q.ParamByName("CGC").SetAsString(cnpj);
            q.ExecSQL();
        }
        TMemIniFile ini(home.filePath("vnFiscor.ini"));
        const QString senhaCertificado =
            Protect::UnprotectValue(ini.ReadString("Certificado", "Senha", QString()), QStringLiteral("Senha"));
        CriarCertificadoTeste(home.filePath(kCertificadoTeste), home.filePath("certificado-teste.pem"),
                              "MERCADO DEMONSTRACAO LTDA:" + FisValidador::LimparCNPJouCPF(cnpj),
                              senhaCertificado.toLatin1());
    }

    QTemporaryDir home{TempTemplate("demo-road")};
    QString senha;
    QString errosDaInstalacao;
    QStringList caixasDaPartida;   // the boxes the last start showed
    std::unique_ptr<EngineTest::TAutoridadeLocal> sefaz;
    std::unique_ptr<TdmConexao> dm;
    std::unique_ptr<Tfrm_Principal> frm;
};

// A register's field as the user fills it: a click into it, the text typed,
// Tab to leave it.
inline void Preenche(QWidget *campo, const QString &texto)
{
    QWidget *alvo = campo;
    if (auto *lista = qobject_cast<QComboBox *>(campo))
        alvo = lista->lineEdit();
    QTest::mouseClick(alvo, Qt::LeftButton);
    alvo->setFocus(Qt::MouseFocusReason);
    if (auto *e = qobject_cast<QLineEdit *>(alvo))
        e->selectAll();
    QTest::keyClicks(alvo, texto);
    QTest::keyClick(alvo, Qt::Key_Tab);
}

// An amount as the receipt prints it ("17,50").
inline double Valor(const QString &texto) { return QString(texto).remove(u'.').replace(u',', u'.').toDouble(); }

// The receipt goes as PDF only on a workstation without a default printer.
inline bool SemImpressora() { return QPrinterInfo::defaultPrinterName().isEmpty(); }

} // namespace DemoTest
