/*
 * Sends issued documents by e-mail through the settings window and checks what arrives at local
 * SMTP test servers: sender, recipient, text, the XML byte for byte and the PDF's page width or
 * text. Each case first issues or stores a document, since the send starts from the stored row and
 * its XML path. The authority and the mail server are reached with one shared CA setting, so
 * issuing has to come first and the switch to the mail server's certificate after it. Refused
 * sends are checked by their message box, or its absence, and by an unchanged count of received
 * mails.
 */
#include "issuing/issuing_test_support.h"
#include "issuing/nfe_entry/frm_consulta_nfe.h"
#include "issuing/nfe_entry/nfe_windows.h"
#include "issuing/nfe_note_test_support.h"

#include "platform/mail/smtp_test_server_test_support.h"
#include "platform/ui/grid/db_grid.h"
#include "platform/report/report_test_support.h"
#include "testing/test_paths.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QMenu>
#include <QTest>

#include <cstdlib>

using namespace Qt::StringLiterals;
using namespace IssuingTest;

namespace {

// Fixture with the mail settings filled in and pointed at the shared test server; a case changes
// single controls afterwards, which works because pConfigurarEmail copies them into the mail
// component at each send.
class EmailTest : public IssuingFixture {
public:
    EmailTest()
    {
        ReportTest::App();
        recibo.SetPathPDF(pasta + u"/pdf"_s);
        TfrmConfFIS &c = conf();
        c.edModImpressao.Text = vnftest::TemplatesDir() + "/nfce-80mm.fr3";  // the receipt's current template
        c.edModImpressaoNFe.Text = vnftest::TemplatesDir() + "/danfe-retrato.fr3";
        c.edtSmtpHost.Text = u"127.0.0.1"_s;
        // The port is asked of the running server, so no fixed number has to be free on the
        // machine.
        c.edtSmtpPort.Text = QString::number(SmtpTest::Compartilhado().Porta());
        c.edtSmtpUser.Text = u"loja@example.com"_s;
        c.edtSmtpPass.Text = u"segredo-smtp"_s;
        c.edtEmailAssunto.Text = u"Sua nota fiscal"_s;
        c.mmEmailMsg.Lines = {u"Segue a NFC-e da sua compra."_s, u"Obrigado pela preferência!"_s};
        // pConfigurarEmail passes this one checkbox to both SetSSL and SetTLS, so both are off
        // here.
        c.cbEmailSSL.Checked = false;
    }
    // An authorised NFC-e of customer 7, whose address is the one given.
    int Autorizada(int destCod = 7)
    {
        Venda v;
        v.itens = {Produto{u"1"_s, 10}};
        v.pagamentos = {{1, 10}};
        const int codigo = NovaVenda(v);
        // Issued while the CA setting is still the authority's; this also stores the CAM_XML that
        // fEnviaEmail reads later.
        EXPECT_TRUE(conf().fEnviaNFCE(codigo, false, QString(), 0, QString()));
        // The customer is put on the row after issuing, so the document is issued without
        // depending on it. With destCod 0 the row counts as having no customer.
        ExecSql(dm.conexFDB, QStringLiteral("update NFCE_CAPA set DEST_COD = %1 where CODIGO = %2").arg(destCod).arg(codigo));
        // The code is stored padded to five digits because pEnviaEmailDocumento looks it up that
        // way: DEST_COD 7 is queried as "00007".
        ExecSql(dm.conexFDB, "insert into ARQCLIC (CODIGO, COMERC, EMAIL) values ('00007', 'CLIENTE', 'cliente@example.com')");
        // The mail server's certificate is the program's CA bundle now.
        dm.FisNFCE.Configuracoes().WebServices().SetArquivoCA(SmtpTest::Compartilhado().CaFile());
        return codigo;
    }
    // The PDF attached under the document's key, written to the folder as
    // `nome`; empty when the mail has none.
    QString AnexoPdf(const QByteArray &mensagem, const QString &chave, const QString &nome) const
    {
        const QByteArray pdf = SmtpTest::Parte(mensagem, chave + u"-nfe.pdf"_s);
        QFile f(pasta + u'/' + nome);
        // The content is tested before the file is opened, so an attachment that is missing or not
        // a PDF leaves no file behind and the caller gets the empty name.
        if (!pdf.startsWith("%PDF") || !f.open(QIODevice::WriteOnly))
            return QString();
        f.write(pdf);
        // The name is copied out before f is destroyed; the destructor closes the file, so the
        // caller finds the PDF fully written.
        return f.fileName();
    }
};

TEST_F(EmailTest, TheCustomerGetsTheXmlAndTheReceiptPdf)
{
    const int codigo = Autorizada();
    // Mails are counted from here because the shared server may already hold some from earlier
    // sends.
    const size_t antes = SmtpTest::Compartilhado().Recebidas().size();
    ScriptedBoxes caixas;  // the success told, naming the address
    caixas.Expect(u"E-MAIL ENVIADO COM SUCESSO PARA cliente@example.com"_s, ApplicationTitle());
    EXPECT_TRUE(conf().fEnviaEmail(codigo));
    // Held by value: r below refers into this list, which must live as long as r is used.
    const auto recebidas = SmtpTest::Compartilhado().Recebidas();
    ASSERT_EQ(recebidas.size(), antes + 1);
    const SmtpTest::Recebida &r = recebidas.back();
    EXPECT_EQ(r.de, u"loja@example.com"_s);
    EXPECT_EQ(r.para, QStringList{u"cliente@example.com"_s});
    // The name is the company's trade name (emitFantasia), the address the SMTP user, which is
    // taken first because it is a valid address.
    EXPECT_EQ(SmtpTest::Cabecalho(r.mensagem, "From"), "BOM PRECO <loja@example.com>");
    EXPECT_EQ(SmtpTest::Cabecalho(r.mensagem, "Subject"), "Sua nota fiscal");
    // The two lines of the message control arrive joined by CRLF, with none after the last.
    EXPECT_EQ(QString::fromUtf8(SmtpTest::Parte(r.mensagem)),
              u"Segue a NFC-e da sua compra.\r\nObrigado pela preferência!"_s);

    const QString chave = Capa(codigo, u"CHAVE_NF"_s);
    QFile xml(Capa(codigo, u"CAM_XML"_s));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    EXPECT_EQ(SmtpTest::Parte(r.mensagem, chave + u"-nfe.xml"_s), xml.readAll());

    const QString arquivo = AnexoPdf(r.mensagem, chave, u"recebido.pdf"_s);
    ASSERT_FALSE(arquivo.isEmpty()) << r.mensagem.left(2000).toStdString();
    // Spaces are removed so the key is found even where the receipt prints its digits in groups.
    QString texto = ReportTest::PdfTexto(arquivo);
    texto.remove(u' ');
    EXPECT_TRUE(texto.contains(chave)) << Q(texto);
}

TEST_F(EmailTest, AfterAnNFeIsPrintedTheNFCeStillCarriesItsEightyMillimetreReceipt)
{
    auto &ws = dm.FisNFCE.Configuracoes().WebServices();
    // Kept before Autorizada replaces it with the mail server's certificate; the NF-e below needs
    // it to reach the authority.
    const QString caAutoridade = ws.ArquivoCA();
    const int codigo = Autorizada();
    // An NF-e issued and its DANFE printed: the receipt component's
    // template is now the A4 one.
    NotaTeste n;
    NovaNotaNFe(dm.conexFDB, n);
    ws.SetArquivoCA(caAutoridade);
    {
        TBoxScript caixas{TBoxScript::OthersAnswered};
        // Makes the print produce a PDF whose path is added to recibo.pdfs; switched off again
        // after the issue so that just this one is counted.
        recibo.pdf = true;
        ASSERT_TRUE(conf().fEnviaNFe(n.numero, false, QString(), 0, QString())) << Q(caixas.Texts().join(u'\n'));
        recibo.pdf = false;
    }
    ws.SetArquivoCA(SmtpTest::Compartilhado().CaFile());
    ASSERT_EQ(recibo.pdfs.size(), 1);
    // Millimetres to points: 210 / 25.4 * 72 is about 595.3 for A4, while the 80 mm roll checked
    // below gives about 226.8, far beyond the tolerance of 1.
    EXPECT_NEAR(ReportTest::PdfTamanho(recibo.pdfs[0]).width(), 210 / 25.4 * 72, 1);
    // The precondition of this case: with the A4 template left in place, a narrow PDF below can
    // come only from fEnviaEmail choosing the template again.
    ASSERT_EQ(recibo.FastFile(), conf().edModImpressaoNFe.Text);

    const size_t antes = SmtpTest::Compartilhado().Recebidas().size();
    ScriptedBoxes caixas;  // the success told, naming the address
    caixas.Expect(u"E-MAIL ENVIADO COM SUCESSO PARA cliente@example.com"_s, ApplicationTitle());
    EXPECT_TRUE(conf().fEnviaEmail(codigo));
    const auto recebidas = SmtpTest::Compartilhado().Recebidas();
    ASSERT_EQ(recebidas.size(), antes + 1);
    const QByteArray &mensagem = recebidas.back().mensagem;
    const QString arquivo = pasta + u"/recebido-nfce.pdf"_s;
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(SmtpTest::Parte(mensagem, Capa(codigo, u"CHAVE_NF"_s) + u"-nfe.pdf"_s));
    // Closed before the size is read, since the reader opens the file by its path and buffered
    // bytes would be missing.
    f.close();
    // pdfinfo: the 80 mm roll, not the A4 DANFE.
    EXPECT_NEAR(ReportTest::PdfTamanho(arquivo).width(), 80 / 25.4 * 72, 1) << Q(ReportTest::PdfInfo(arquivo));
    const QDateTime data = QDateTime::fromString(QString::fromLatin1(SmtpTest::Cabecalho(mensagem, "Date")), Qt::RFC2822Date);
    EXPECT_TRUE(data.isValid()) << mensagem.left(600).toStdString();
    // The absolute difference allows two minutes either way, enough for a slow run yet too little
    // for a wrong time zone.
    EXPECT_LE(std::abs(data.secsTo(QDateTime::currentDateTime())), 120);
    EXPECT_TRUE(SmtpTest::Cabecalho(mensagem, "Message-ID").endsWith("@example.com>")) << mensagem.left(600).toStdString();
}

// The connection error is raised inside the send and caught by fEnviaEmail, which turns it into
// one box and a false result.
TEST_F(EmailTest, AWrongPortIsShownWithItsError)
{
    const int codigo = Autorizada();
    conf().edtSmtpPort.Text = u"1"_s;
    TBoxScript caixas{TBoxScript::OthersAnswered};  // every box answered with OK, its text kept
    EXPECT_FALSE(conf().fEnviaEmail(codigo));
    ASSERT_EQ(caixas.Texts().size(), 1);
    EXPECT_TRUE(caixas.Texts()[0].startsWith(u"Erro ao Enviar E-mail: "_s)) << Q(caixas.Texts()[0]);
    // Longer than the prefix alone, so the box must carry a cause.
    EXPECT_GT(caixas.Texts()[0].size(), QStringLiteral("Erro ao Enviar E-mail: ").size());
}

// Guards the sender: without an SMTP user the mail went out as
// "BOM PRECO <>" with an empty MAIL FROM.
TEST_F(EmailTest, WithoutAnSmtpUserTheCompanysEmailSendsOrTheSendIsRefused)
{
    const int codigo = Autorizada();
    SmtpTest::Servidor &aberto = SmtpTest::SemTls();   // takes mail without AUTH
    conf().edtSmtpPort.Text = QString::number(aberto.Porta());
    conf().edtSmtpUser.Text.clear();
    conf().edtSmtpPass.Text.clear();
    conf().emitEmail = u"contato@bompreco.com.br"_s;
    {
        ScriptedBoxes caixas;
        caixas.Expect(u"E-MAIL ENVIADO COM SUCESSO PARA cliente@example.com"_s, ApplicationTitle());
        EXPECT_TRUE(conf().fEnviaEmail(codigo));
    }
    ASSERT_FALSE(aberto.Recebidas().empty());
    // Copied out of the list, so later sends to this server do not affect it.
    const SmtpTest::Recebida r = aberto.Recebidas().back();
    EXPECT_EQ(r.de, u"contato@bompreco.com.br"_s);
    EXPECT_EQ(SmtpTest::Cabecalho(r.mensagem, "From"), "BOM PRECO <contato@bompreco.com.br>");

    const size_t antes = aberto.Recebidas().size();
    // Both candidates now fail EnderecoValido, so pConfigurarEmail raises before the mail is
    // handed over; hence the unchanged count below.
    conf().emitEmail = u"MERCADO DEMO"_s;   // no address either
    {
        ScriptedBoxes caixas;
        caixas.Expect(u"Erro ao Enviar E-mail: Remetente não configurado: informe um endereço de e-mail em "
                      u"\"Usuário\" (aba Email das configurações) ou no \"E-MAIL\" da empresa"_s,
                      ApplicationTitle());
        EXPECT_FALSE(conf().fEnviaEmail(codigo));
    }
    EXPECT_EQ(aberto.Recebidas().size(), antes);
}

// A DEST_COD of 0 makes fEnviaEmail return false before pEnviaEmailDocumento, where the customer
// lookup would otherwise raise and show a box.
TEST_F(EmailTest, ASaleWithoutCustomerSendsNothingSilently)
{
    const int codigo = Autorizada(0);
    const size_t antes = SmtpTest::Compartilhado().Recebidas().size();
    ScriptedBoxes caixas;  // no box
    EXPECT_FALSE(conf().fEnviaEmail(codigo));
    EXPECT_EQ(SmtpTest::Compartilhado().Recebidas().size(), antes);
}

// The NF-e list's "ENVIAR EMAIL NFe", picked by keys from its popup menu:
// the authorised XML and the A4 DANFE as PDF go to the e-mail of the note's
// customer, and the success is told.
class NFeListEmailTest : public EmailTest {};

TEST_F(NFeListEmailTest, TheNoteGoesFromItsListWithItsXmlAndDanfe)
{
    auto &ws = dm.FisNFCE.Configuracoes().WebServices();
    NotaTeste n;   // customer 00001, cliente@example.com
    NovaNotaNFe(dm.conexFDB, n);
    {
        TBoxScript caixas{TBoxScript::OthersAnswered};
        ASSERT_TRUE(conf().fEnviaNFe(n.numero, false, QString(), 0, QString())) << Q(caixas.Texts().join(u'\n'));
    }
    ws.SetArquivoCA(SmtpTest::Compartilhado().CaFile());   // the mail server's now
    // NR_NF is text padded to six digits, so note 123 is found as '000123'.
    TZQuery nota = Consulta(u"select CHAVE_NF, CAM_XML from ARQ_SAI where NR_NF = '000123'"_s);
    const QString chave = nota.FieldByName(u"CHAVE_NF"_s).AsString().trimmed();
    ASSERT_EQ(chave.size(), 44);

    // Declared before the window, which uses it by reference, so that it is destroyed after it.
    const std::unique_ptr<TServicoNFe> servico = ServicoNFeDoEmissor([this]() -> TfrmConfFIS & { return conf(); });
    TfrmConsultaNFe lista(dm.conexFDB, *servico);
    lista.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lista));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == lista.dbListaNFe; }, 2000));
    const size_t antes = SmtpTest::Compartilhado().Recebidas().size();
    {
        ScriptedBoxes caixas;
        caixas.Expect(u"E-MAIL ENVIADO COM SUCESSO PARA cliente@example.com"_s, ApplicationTitle());
        // A right click on the note opens the list's popup menu (through the
        // window, as the window system delivers it); the e-mail is its last item.
        QWidget *linhas = lista.dbListaNFe->viewport();
        // The point lies 8 pixels below the top of the rows' viewport and is mapped to window
        // coordinates because the click goes to the window's handle.
        QTest::mouseClick(lista.windowHandle(), Qt::RightButton, {}, linhas->mapTo(&lista, QPoint(40, 8)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return lista.pMenu->isVisible(); }, 2000));
        lista.grab().save(vnftest::TestTmp() + u"/nfe_list_menu.png"_s);
        lista.pMenu->grab().save(vnftest::TestTmp() + u"/nfe_list_menu_items.png"_s);
        // With no item active yet, Up wraps round to the last one.
        QTest::keyClick(lista.pMenu, Qt::Key_Up);
        // Checked before Return is pressed, so a changed menu order stops the case instead of
        // running another action.
        ASSERT_EQ(lista.pMenu->activeAction(), lista.EMAILNFe1);
        QTest::keyClick(lista.pMenu, Qt::Key_Return);
    }
    const auto recebidas = SmtpTest::Compartilhado().Recebidas();
    ASSERT_EQ(recebidas.size(), antes + 1);
    const SmtpTest::Recebida &r = recebidas.back();
    EXPECT_EQ(r.para, QStringList{u"cliente@example.com"_s});

    QFile xml(nota.FieldByName(u"CAM_XML"_s).AsString().trimmed());
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly)) << Q(xml.fileName());
    const QByteArray anexo = SmtpTest::Parte(r.mensagem, chave + u"-nfe.xml"_s);
    EXPECT_EQ(anexo, xml.readAll());
    // The protocol element shows that the attachment is the authorised document and not just the
    // signed one.
    EXPECT_TRUE(anexo.contains("<protNFe")) << anexo.left(300).toStdString();

    const QString arquivo = AnexoPdf(r.mensagem, chave, u"recebido-nfe.pdf"_s);
    ASSERT_FALSE(arquivo.isEmpty()) << r.mensagem.left(2000).toStdString();
    EXPECT_NEAR(ReportTest::PdfTamanho(arquivo).width(), 210 / 25.4 * 72, 1) << Q(ReportTest::PdfInfo(arquivo));
    QString texto = ReportTest::PdfTexto(arquivo);
    texto.remove(u' ');
    EXPECT_TRUE(texto.contains(chave)) << Q(texto);
}

TEST_F(EmailTest, AnNFeThatCannotGoSaysWhy)
{
    NotaTeste n;
    NovaNotaNFe(dm.conexFDB, n);   // stored, never sent
    NotaTeste semCliente;
    semCliente.numero = 124;
    semCliente.cliente = 0;
    semCliente.cgc1.clear();
    NovaNotaNFe(dm.conexFDB, semCliente);
    // Gives note 124 an XML path, so the missing customer is the cause left to report; note 123 is
    // the reverse, with a customer but no XML.
    ExecSql(dm.conexFDB, "update ARQ_SAI set CAM_XML = 'nota.xml' where NR_NF = '000124'");
    const struct {
        int numero;
        QString caixa;
    } casos[] = {
        {123, u"Erro ao Enviar E-mail: NF-e 000123 sem XML autorizado: envie a nota antes"_s},
        {124, u"Erro ao Enviar E-mail: NF-e 000124 sem cliente"_s},
        {999, u"Erro ao Enviar E-mail: NF-e 000999 não encontrada"_s},
    };
    const size_t antes = SmtpTest::Compartilhado().Recebidas().size();
    for (const auto &c : casos) {
        // A new script for each case ties each box to its own note.
        ScriptedBoxes caixas;
        caixas.Expect(c.caixa, ApplicationTitle());
        EXPECT_FALSE(conf().fEnviaEmailNFe(c.numero));
    }
    EXPECT_EQ(SmtpTest::Compartilhado().Recebidas().size(), antes);
}

} // namespace
