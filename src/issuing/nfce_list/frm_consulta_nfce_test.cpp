/*
 * Drives the receipt list window with clicks and typed keys and compares what the grid, the
 * database, the message boxes and the issuing service end up with. One environment, built once for
 * the suite, holds the local authority, the NF-e component, the users, a customer table and a fake
 * service that records its calls. A test stores the sales it needs first, then opens a window,
 * which lists them on opening. Whatever a test changes in the environment has to be put back, by
 * the fixture's SetUp or by the test itself, since the next test uses the same objects.
 */
#include "issuing/nfce_list/frm_consulta_nfce.h"

#include "fiscal/core/number_format.h"
#include "issuing/fake_issuing_service_test_support.h"
#include "issuing/nfce_list/counter_link.h"
#include "issuing/nfce_list/nfce_list_window.h"
#include "issuing/tools/nfce_tools_test_support.h"
#include "nfe/engine/local_authority_test_support.h"
#include "platform/dbf/dbf_connection.h"
#include "platform/dbf/dbf_create.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/grid/db_grid.h"
#include "platform/ui/regional_settings.h"
#include "platform/ui/window_registry.h"
#include "platform/usercontrol/user_control.h"
#include "testing/test_certificates.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The counter as the list sees it: plain widgets and the two lists.
struct TCaixaFalso {
    // Sets the counter to the state it has before a sale is loaded. The starting values are chosen
    // so that loading is visible: btGerar, btMenu, btConsultarNFCE and btClose begin enabled and
    // must end disabled, while btLimpaNFCE begins disabled and must end enabled.
    TCaixaFalso()
    {
        for (TClientDataSet *cds : {&cdsItens, &cdsFormaPgto})
            cds->Close();
        // The fields are text, so amounts arrive already formatted and are compared as strings.
        // The order given here is also the order in which Linhas() writes the columns, so moving a
        // name changes the expected texts of the loading test.
        for (const char *f : {"COD", "QUANT", "VALOR", "DESCRICAO", "TOTAL", "CODBARRAS", "UN", "ALIQ_ICMS"})
            cdsItens.FieldDefs().Add(QString::fromLatin1(f), ftString, 150);
        for (const char *f : {"DESCRICAO", "VALOR", "COD"})
            cdsFormaPgto.FieldDefs().Add(QString::fromLatin1(f), ftString, 100);
        cdsItens.CreateDataSet();
        cdsFormaPgto.CreateDataSet();
        for (QWidget *w : {&btGerar, &btMenu, &btConsultarNFCE, &btClose, &btEnviaBFCE})
            w->setEnabled(true);
        for (QWidget *w : {&btLimpaNFCE, &pnlDadosVenda, &pnlCupomVisual})
            w->setEnabled(false);
    }
    // Hands out pointers to this object's members and a lambda that captures this. The object must
    // therefore outlive the returned value and a window using it, and must not be moved meanwhile.
    // The list is positional, so it has to follow the member order of TCaixaNFCE.
    TCaixaNFCE Caixa()
    {
        return {[this] { ++limpezas; }, &tVerificaGravar, &btGerar, &btEnviaBFCE, &btLimpaNFCE, &btMenu,
                &btConsultarNFCE, &btClose, &pnlDadosVenda, &pnlCupomVisual, &edCodProd, &edCodCliente,
                &edNomeCliente, &edVlrTotalVenda, &edDesValor, &edDescPerc, &edTotalRec, &edVlrRecebido, &edTroco,
                &cdsItens, &cdsFormaPgto, &CodigoNota};
    }
    // Turns a dataset into one text, fields joined by a bar and rows by a line break, so that a
    // single comparison covers row order, field order and values. It moves the dataset's cursor
    // and leaves it at the end.
    QString Linhas(TClientDataSet &cds)
    {
        QStringList r;
        for (cds.First(); !cds.Eof(); cds.Next()) {
            QStringList campos;
            for (int i = 0; i < cds.FieldDefs().Count(); ++i)
                campos << cds.FieldByName(cds.FieldDefs().Items(i).Name).AsString();
            r << campos.join(u'|');
        }
        return r.join(u'\n');
    }
    QTimer tVerificaGravar;
    QWidget btGerar, btEnviaBFCE, btLimpaNFCE, btMenu, btConsultarNFCE, btClose, pnlDadosVenda, pnlCupomVisual;
    QLineEdit edCodProd, edCodCliente, edNomeCliente, edVlrTotalVenda, edDesValor, edDescPerc, edTotalRec,
        edVlrRecebido, edTroco;
    TClientDataSet cdsItens, cdsFormaPgto;
    int CodigoNota = 0;
    // Counts the calls of the cleaning callback; loading one sale is expected to make exactly one.
    int limpezas = 0;
};

// What the suite shares: the local authority and the NF-e component pointed
// at it, the user control with two users, the legacy folder and the fake
// issuing service.
struct TAmbienteLista {
    // The authority is built from the certificate's caPem, which works only because cert is
    // declared before sefaz: members are initialised in declaration order, whatever the order
    // written here.
    TAmbienteLista() : cert(TestCertificados::Gerar()), sefaz(cert.caPem)
    {
        TConfiguracoesNFe &c = fis.Configuracoes();
        c.Geral().SetSSLLib(libOpenSSL);
        c.Geral().SetModeloDF(pcnConversao::moNFCe);
        c.Geral().VersaoDF = pcnConversao::ve400;
        // The normal form of emission is the resting state. The resend test expects it to change
        // to off-line during a send and to be back at this value afterwards.
        c.Geral().SetFormaEmissao(pcnConversao::teNormal);
        c.Certificados().SetDadosPFX(cert.pfx);
        c.Certificados().SetSenha(cert.senha);
        c.Arquivos().SetPathSchemas(vnftest::SharedDir() + "/schemas/PL_009_V4");
        c.Arquivos().SetPathSalvar(pasta.filePath("docs"));
        c.WebServices().SetUF(QStringLiteral("SP"));
        c.WebServices().SetAmbiente(pcnConversao::taHomologacao);
        c.WebServices().SetTimeOut(5000);
        sefaz.Configurar(fis, pasta.path(), QStringLiteral("SP"));

        TUserControlSettings s;
        s.InitialPassword = QStringLiteral("INICIAL1");
        s.Iterations = 1000;
        uc = std::make_unique<TUserControl>(&NFCeToolsTestSupport::Banco().connection, s);
        uc->CriarTabelas();
        // Two users with the same password. Only one of them is granted the right to set a key,
        // just below, so the tests can compare both sides of that guard.
        for (const char *login : {"VARNEL", "CAIXA"}) {
            TUserRecord u;
            u.UserName = u.UserLogin = QString::fromLatin1(login);
            uc->GravarUsuario(u, QStringLiteral("SENHA1"));
        }
        ConcedeDireitoAtuChave(*uc, QStringLiteral("varnel"));

        // The customer table is a DBF file in the temporary folder. CODIGO is five characters
        // wide, and the window shows code 15 as 00015.
        dbf::CreateTable(pasta.filePath("ARQCLIC.DBF"),
                         {{"CODIGO", 'C', 5}, {"COMERC", 'C', 80}, {"CGC", 'C', 18}, {"UF", 'C', 2}});
        adConexao.Folder = pasta.path();
        dbf::DbfTable t = adConexao.Table(u"arqclic"_s);
        // The rows are picked for the lookup test. SILV occurs in three names, but one of those
        // customers is of SP, so a search limited to MG finds two; PADARIA finds exactly one.
        const char *clientes[][4] = {{"12", "JOAO DA SILVA", "111.222.333-44", "MG"},
                                     {"13", "MARIA SILVA", "555.666.777-88", "MG"},
                                     {"14", "JOSE SILVEIRA", "999.000.111-22", "SP"},
                                     {"15", "PADARIA SOUZA", "12.345.678/0001-95", "MG"}};
        for (const auto &c : clientes)
            t.Append({dbf::DbfAssignment::Set(u"CODIGO"_s, QString::fromLatin1(c[0])),
                      dbf::DbfAssignment::Set(u"COMERC"_s, QString::fromLatin1(c[1])),
                      dbf::DbfAssignment::Set(u"CGC"_s, QString::fromLatin1(c[2])),
                      dbf::DbfAssignment::Set(u"UF"_s, QString::fromLatin1(c[3]))});
        // Closes the table after the rows are added; the window later gets this same connection
        // object and reads the customers through it.
        adConexao.Close();
    }
    // Declared first and so destroyed last: the folder is removed only after the members that use
    // files in it are gone.
    QTemporaryDir pasta{vnftest::TestTmp() + QStringLiteral("/nfce_list_XXXXXX")};
    TestCertificados::Certificado cert;
    EngineTest::TAutoridadeLocal sefaz;
    TFisNFe fis{nullptr};
    std::unique_ptr<TUserControl> uc;
    dbf::DbfConnection adConexao;
    FakeIssuingService fiscal{true};
};

class NFCeListWindowTest : public NFCeToolsTest {
protected:
    // Runs once for the suite. The application object comes first because widgets cannot exist
    // without it, and the parent folder is made before the environment because QTemporaryDir does
    // not create missing parents of its template.
    static void SetUpTestSuite()
    {
        OffscreenApp();
        QDir().mkpath(vnftest::TestTmp());
        ambiente = new TAmbienteLista;
    }
    static void TearDownTestSuite()
    {
        delete ambiente;
        ambiente = nullptr;
    }
    // Resets the recorded calls, the send and query hooks and the queued answers, which live in
    // the shared environment. A send hook can hold references to locals of the test that set it,
    // so it must not survive into the next one. The login puts back the user without the key
    // right, since a test may have logged in as the other.
    void SetUp() override
    {
        NFCeToolsTest::SetUp();
        FakeIssuingService &f = ambiente->fiscal;
        f.chamadas.clear();
        f.aoEnviar = nullptr;
        f.aoConsultar = nullptr;
        f.respostasEnvio.clear();
        ASSERT_TRUE(ambiente->uc->VerificaLogin(QStringLiteral("CAIXA"), QStringLiteral("SENHA1")));
    }

    // The host carries pointers to the shared environment, which outlives the window. The counter
    // is null unless the test passes one; in that case the caller's TCaixaNFCE has to live as long
    // as the window.
    std::unique_ptr<TfrmConsultaNFCE> Abrir(TCaixaNFCE *caixa = nullptr)
    {
        auto frm = std::make_unique<TfrmConsultaNFCE>(TConsultaNFCEHost{&Con(), &ambiente->adConexao, &ambiente->fis,
                                                                        &ambiente->fiscal, ambiente->uc.get(), caixa});
        // A fixed size keeps the rows that are clicked and photographed inside the viewport.
        frm->resize(1100, 640);
        Mostrar(*frm);
        return frm;
    }

    // A stored sale of today (or `gerada`); its CODIGO.
    struct TVenda {
        QString status = u"GERADA"_s;
        QDate gerada = QDate::currentDate();
        // Left invalid, the sending date takes the generated date when the sale is stored.
        QDate enviada;
        int numero = 0;   // 0: null
        int cliente = 0;
        QString chave, xml;
    };
    // Stores a receipt and returns the CODIGO the database gave it, read from the insert's
    // returning clause. The amounts are the same for each sale and agree with each other: 30.5
    // less 0.5 is 30, 50 received leaves 20 in change, and 0.5 of 30.5 is about 1.639 per cent.
    static int Venda(const TVenda &v)
    {
        TZQuery q(&Con());
        q.SQL.Add(QStringLiteral(
            "insert into NFCE_CAPA (DATA_NF, HORA_NF, STATUS_NF, NUMERO_NF, SERIE_NF, CHAVE_NF, CAM_XML, DT_ENVIO, "
            "HORA_ENVIO, DEST_COD, DEST_NOME, SUBTOTAL, DESC_VLR, DESC_PERC, TOTAL, VLR_REC, VLR_TROCO) values (:D, "
            "'09:30:00', :S, :N, '1', :C, :X, :E, '09:31:00', :CLI, 'CONSUMIDOR', 30.5, 0.5, 1.639, 30, 50, 20) "
            "returning CODIGO"));
        q.ParamByName("D").SetAsDate(v.gerada);
        q.ParamByName("S").SetAsString(v.status);
        // Zero becomes a real null, not the number 0, so a receipt that has not been numbered can
        // be told from a numbered one.
        if (v.numero)
            q.ParamByName("N").SetAsInteger(v.numero);
        else
            q.ParamByName("N").Clear();
        q.ParamByName("C").SetAsString(v.chave);
        q.ParamByName("X").SetAsString(v.xml);
        q.ParamByName("E").SetAsDate(v.enviada.isValid() ? v.enviada : v.gerada);
        q.ParamByName("CLI").SetAsInteger(v.cliente);
        q.ExecSQL();
        return int(q.FieldByName("CODIGO").AsInteger());
    }
    static int Venda(const QString &status)
    {
        TVenda v;
        v.status = status;
        return Venda(v);
    }
    // Reads one or more columns of a receipt straight from the database, bypassing the window. The
    // column list is pasted into the statement as it is, so it can name several. A null is written
    // as <null>, which keeps it distinct from an empty text.
    static QString Coluna(int codigo, const QString &campos)
    {
        TZQuery q(&Con());
        q.SQL.Add(QStringLiteral("select %1 from NFCE_CAPA where CODIGO = %2").arg(campos).arg(codigo));
        q.Open();
        QStringList r;
        for (const QString &f : q.FieldNames())
            r << (q.FieldByName(f).IsNull() ? u"<null>"_s : q.FieldByName(f).AsString());
        return r.join(u'|');
    }
    // The codes in the order shown, taken from column 0. Comparing the whole vector checks the
    // filter and the sorting at once, and also that no foreign row is listed.
    static std::vector<int> Lista(const TfrmConsultaNFCE &frm)
    {
        std::vector<int> r;
        for (int i = 0; i < frm.dbgListaNFCE->rowCount(); ++i)
            r.push_back(frm.dbgListaNFCE->item(i, 0)->text().toInt());
        return r;
    }
    // A click on the row of that CODIGO (false when it is not listed).
    static bool ClicaLinha(TfrmConsultaNFCE &frm, int codigo, bool duplo = false)
    {
        TGradeNFCE *g = frm.dbgListaNFCE;
        for (int i = 0; i < g->rowCount(); ++i)
            if (g->item(i, 0)->text() == QString::number(codigo)) {
                // Aims at the middle of column 2 through visualRect, which gives viewport
                // coordinates; that is why the event goes to the viewport and not to the grid. A
                // row scrolled out of view would give a point that misses it.
                const QPoint p = g->visualRect(g->model()->index(i, 2)).center();
                if (duplo)
                    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, p);
                else
                    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
                return true;
            }
        // Callers wrap this in ASSERT_TRUE, so a missing row ends the test there and later steps
        // do not act on some other row.
        return false;
    }
    static QStringList &Chamadas() { return ambiente->fiscal.chamadas; }
    // Typed into the field, then Tab; leaving the list first puts the focus
    // on the customer code, so the field is given the focus again.
    static void Digitar(QLineEdit *ed, const QString &texto)
    {
        ed->setFocus();
        if (!ed->hasFocus())
            ed->setFocus();
        Digita(ed, texto);
    }

    // Built by SetUpTestSuite and null outside the suite's run. It is static because gtest makes a
    // new fixture object for each test.
    static inline TAmbienteLista *ambiente = nullptr;
};

TEST_F(NFCeListWindowTest, TheListOpensOnTheLast30DaysInTheColoursOfTheirStatus)
{
    struct Caso {
        const char16_t *status;
        QColor cor;  // invalid: the grid's own base colour
    } casos[] = {
        {u"GERADA", QColor()},
        {u"AUTORIZADA", QColor(192, 220, 192)},
        {u"PENDENTE", QColor(255, 0, 255)},
        {u"CANCELADA", QColor(255, 0, 0)},
        {u"EXCLUIDA", QColor(255, 255, 0)},
        {u"CONTIGENCIA", QColor(0, 255, 0)},
        {u"OUTRO", QColor()},
    };
    // The two sales sit on either side of the limit: 31 days old must be missing, 30 days old must
    // still be listed.
    TVenda antiga;
    antiga.gerada = QDate::currentDate().addDays(-31);
    Venda(antiga);
    TVenda limite;
    limite.gerada = QDate::currentDate().addDays(-30);
    const int noLimite = Venda(limite);
    std::vector<int> esperados{};
    // Inserting at the front reverses the order, as the list shows the highest CODIGO first.
    // OUTRO, stored last, is expected in row 0 and GERADA in row 6; the sale at the limit was
    // stored before them and so is appended as row 7.
    for (const Caso &c : casos)
        esperados.insert(esperados.begin(), Venda(QString::fromUtf16(c.status)));
    esperados.push_back(noLimite);

    auto frm = Abrir();
    EXPECT_EQ(Lista(*frm), esperados);
    EXPECT_EQ(frm->dbgListaNFCE->horizontalHeaderItem(0)->text(), u"REG. NF"_s);
    EXPECT_EQ(frm->dbgListaNFCE->horizontalHeaderItem(11)->text(), u"PROTOCOLO NF"_s);
    // The expected text is formatted with the same regional settings as the window, so the check
    // does not depend on the decimal separator of the machine.
    EXPECT_EQ(frm->dbgListaNFCE->item(0, TGradeNFCE::Coluna(u"SUBTOTAL"_s))->text(),
              FormatFloat(u"0.00"_s, 30.5, RegionalSettings()));

    TGradeNFCE *g = frm->dbgListaNFCE;
    ASSERT_TRUE(ClicaLinha(*frm, noLimite));   // the cursor off the rows checked
    const QImage foto = g->grab().toImage();
    foto.save(vnftest::TestTmp() + QStringLiteral("/nfce_list_grid.png"));
    Foto(*frm, QStringLiteral("nfce_list_window"));
    const QColor base = g->palette().color(QPalette::Base);
    const int colunas[] = {TGradeNFCE::Coluna(u"DEST_NOME"_s), TGradeNFCE::Coluna(u"NUMERO_NF"_s),
                           TGradeNFCE::Coluna(u"SERIE_NF"_s)};
    for (int i = 0; i < int(std::size(casos)); ++i) {
        SCOPED_TRACE(QString::fromUtf16(casos[i].status).toStdString());
        // Undoes the reversal: with seven cases, case 0 (GERADA) is in row 6 and case 6 (OUTRO) in
        // row 0.
        const int linha = int(std::size(casos)) - 1 - i;   // highest CODIGO first
        for (int coluna : colunas) {
            // Samples a point four pixels inside the right edge of the cell, at mid height, to
            // read the background and not the text. The picture covers the whole grid with its
            // headers, so the viewport position is mapped to the grid first.
            const QRect r = g->visualRect(g->model()->index(linha, coluna));
            const QPoint p = g->viewport()->mapTo(g, QPoint(r.right() - 4, r.center().y()));
            // Guards pixel(), which has no valid result outside the image, and also catches a row
            // that did not fit into the picture.
            ASSERT_TRUE(foto.rect().contains(p));
            EXPECT_EQ(QColor(foto.pixel(p)).name(), (casos[i].cor.isValid() ? casos[i].cor : base).name());
        }
    }
}

TEST_F(NFCeListWindowTest, TheZeroSendingDateOfAContingencyReceiptShowsEmpty)
{
    TVenda enviada;
    enviada.status = u"AUTORIZADA"_s;
    enviada.enviada = QDate(2024, 3, 5);
    const int comData = Venda(enviada);
    TVenda contingencia;
    contingencia.status = u"CONTIGENCIA"_s;
    contingencia.enviada = QDate(1899, 12, 30);   // what an offline issue stores
    const int semData = Venda(contingencia);
    // Venda() stores 09:31:00 as the sending time of each sale, so the zero time has to be written
    // afterwards to complete the pair.
    TZQuery q(&Con());
    q.SQL.Add(QStringLiteral("update NFCE_CAPA set HORA_ENVIO = '00:00:00' where CODIGO = %1").arg(semData));
    q.ExecSQL();

    auto frm = Abrir();
    TGradeNFCE *g = frm->dbgListaNFCE;
    const int data = TGradeNFCE::Coluna(u"DT_ENVIO"_s), hora = TGradeNFCE::Coluna(u"HORA_ENVIO"_s);
    const struct {
        int codigo;
        const char16_t *data, *hora;
    } casos[] = {{comData, u"05/03/2024", u"09:31:00"}, {semData, u"", u""}};
    for (const auto &c : casos) {
        // Starts at -1 so that a receipt that is not listed stops at the assertion below and is
        // not read as row 0.
        int linha = -1;
        for (int i = 0; i < g->rowCount(); ++i)
            if (g->item(i, 0)->text() == QString::number(c.codigo))
                linha = i;
        ASSERT_GE(linha, 0) << c.codigo;
        EXPECT_EQ(g->item(linha, data)->text(), QString::fromUtf16(c.data)) << c.codigo;
        EXPECT_EQ(g->item(linha, hora)->text(), QString::fromUtf16(c.hora)) << c.codigo;
        // Both sales were generated today, so this shows that only the sending columns go blank
        // and the generated date stays.
        EXPECT_EQ(g->item(linha, TGradeNFCE::Coluna(u"DATA_NF"_s))->text(),
                  QDate::currentDate().toString(u"dd/MM/yyyy"_s));
    }
}

TEST_F(NFCeListWindowTest, FiltersSearchWhenLeftChangedAndNeverCombineThePeriodsAndTheNumber)
{
    // One variable is changed step by step, so a field keeps its last value: m01 is number 7 of
    // customer 5, m05 number 8 of customer 5, m06 number 7 of customer 6. The status CANCELADA set
    // for m05 also carries over to m06.
    TVenda v;
    v.gerada = QDate(2021, 3, 1);
    v.enviada = QDate(2021, 3, 2);
    v.numero = 7;
    v.cliente = 5;
    v.status = u"AUTORIZADA"_s;
    const int m01 = Venda(v);
    v.gerada = QDate(2021, 3, 5);
    v.enviada = QDate(2021, 3, 9);
    v.numero = 8;
    v.status = u"CANCELADA"_s;
    const int m05 = Venda(v);
    v.gerada = QDate(2021, 3, 6);
    v.enviada = QDate(2021, 3, 6);
    v.numero = 7;
    v.cliente = 6;
    const int m06 = Venda(v);
    const int hoje = Venda(u"GERADA"_s);

    auto frm = Abrir();
    EXPECT_EQ(Lista(*frm), std::vector<int>{hoje});
    // The number is padded to six digits and searched on its own: it finds two sales of 2021, far
    // outside the 30 days the list opened on.
    Digitar(frm->edNrNota, u"7"_s);
    EXPECT_EQ(frm->edNrNota->text(), u"000007"_s);
    EXPECT_EQ(Lista(*frm), (std::vector<int>{m06, m01}));
    // Unlike a period, the customer code does combine with the number: of the two sales numbered
    // 7, only the one of customer 5 is left.
    Digitar(frm->edCodCliente, u"5"_s);
    EXPECT_EQ(Lista(*frm), std::vector<int>{m01});
    frm->edCodCliente->clear();
    Digitar(frm->edCodCliente, QString());
    // Selects the old text so that typing replaces it. Letters are no number: the field is emptied
    // and, with no filter left, the list falls back to the last 30 days.
    frm->edNrNota->selectAll();
    Digitar(frm->edNrNota, u"ABC"_s);
    EXPECT_EQ(frm->edNrNota->text(), QString());
    EXPECT_EQ(Lista(*frm), std::vector<int>{hoje});

    // The mask supplies the slashes, so only digits are typed. Both ends count: the sale of 5
    // March is listed, the one of 6 March is not.
    Digitar(frm->edPIniGerada, u"01032021"_s);
    Digitar(frm->edPFimGerada, u"05032021"_s);
    EXPECT_EQ(Lista(*frm), (std::vector<int>{m05, m01}));
    // A sent-period date clears the generated period and the number.
    Digitar(frm->edNrNota, u"8"_s);
    Digitar(frm->edPIniEnviada, u"06032021"_s);
    EXPECT_EQ(MaskedText(frm->edPIniGerada), u"  /  /    "_s);
    EXPECT_EQ(MaskedText(frm->edPFimGerada), u"  /  /    "_s);
    EXPECT_EQ(frm->edNrNota->text(), QString());
    // With no end date the period is open. The sales sent on 6 and 9 March match, the one sent on
    // the 2nd does not, and today's sale matches because its sending date was filled from its
    // generated date.
    EXPECT_EQ(Lista(*frm), (std::vector<int>{hoje, m06, m05}));

    // The status: a changed choice searches and moves to the list; the empty item removes it.
    frm->cbStatusNFCE->setFocus();
    frm->cbStatusNFCE->setCurrentIndex(frm->cbStatusNFCE->findText(u"CANCELADA"_s));
    QTest::keyClick(frm->cbStatusNFCE, Qt::Key_Tab);
    // The sending period is still in force, so the status narrows that result and does not start
    // from the full table.
    EXPECT_EQ(Lista(*frm), (std::vector<int>{m06, m05}));
    EXPECT_TRUE(frm->dbgListaNFCE->hasFocus());
    frm->cbStatusNFCE->setFocus();   // from the list: the customer code first
    frm->cbStatusNFCE->setFocus();
    frm->cbStatusNFCE->setCurrentIndex(0);
    QTest::keyClick(frm->cbStatusNFCE, Qt::Key_Tab);
    EXPECT_EQ(Lista(*frm), (std::vector<int>{hoje, m06, m05}));

    // Leaving the list goes to the customer code; a date that is no date stops the search.
    {
        ScriptedBoxes boxes;
        boxes.Expect(u"A data \"31/02/2021\" do campo PERIODO ENVIADA não é válida"_s, ApplicationTitle());
        frm->dbgListaNFCE->setFocus();
        // Asks for the number field but expects the customer code to get the focus: leaving the
        // list redirects the first move. Digitar() asks twice for the same reason.
        frm->edNrNota->setFocus();
        EXPECT_TRUE(frm->edCodCliente->hasFocus());
        Digitar(frm->edPFimEnviada, u"31022021"_s);
    }
    // After the invalid date the list is empty; it does not keep showing the rows of the previous
    // search.
    EXPECT_TRUE(Lista(*frm).empty());
}

TEST_F(NFCeListWindowTest, WithdrawAndResetFollowTheStatusOfTheRow)
{
    struct Caso {
        const char *nome;
        const char16_t *status;
        bool chave;
        const char *servico;  // the status the issuing service's withdrawal writes; null: not called
        // A pointer to member, so the table can name an action before a window exists; it is
        // applied to each new window further down.
        QAction *TfrmConsultaNFCE::*acao;
        const char16_t *mensagem;  // null: none
        // Expected columns in the form Coluna() writes them. PENDENTE|<null>|| means that the
        // reset makes the number null but leaves the key and the series as empty texts.
        const char *depois;        // STATUS_NF|NUMERO_NF|CHAVE_NF|SERIE_NF
    } casos[] = {
        {"withdraw authorised", u"AUTORIZADA", true, nullptr, &TfrmConsultaNFCE::pacExcluirNFCE,
         u"NOTA AUTORIZA E CONTIGENCIA NÃO PODE SER EXCLUIDA\rCANCELE A NOTA FISCAL", "AUTORIZADA|7|K|1"},
        {"withdraw contingency", u"CONTIGENCIA", true, nullptr, &TfrmConsultaNFCE::pacExcluirNFCE,
         u"NOTA AUTORIZA E CONTIGENCIA NÃO PODE SER EXCLUIDA\rCANCELE A NOTA FISCAL", "CONTIGENCIA|7|K|1"},
        // The service queries the key and voids the number, or keeps it for the sequence check.
        {"withdraw generated, no key", u"GERADA", false, "EXCLUIDA", &TfrmConsultaNFCE::pacExcluirNFCE, nullptr,
         "EXCLUIDA|7|<null>|1"},
        {"withdraw pending, key still pending", u"PENDENTE", true, "EXCLUIDA", &TfrmConsultaNFCE::pacExcluirNFCE,
         nullptr, "EXCLUIDA|7|K|1"},
        {"withdraw pending, key now authorised", u"PENDENTE", true, "AUTORIZADA", &TfrmConsultaNFCE::pacExcluirNFCE,
         nullptr, "AUTORIZADA|7|K|1"},
        {"reset generated", u"GERADA", true, nullptr, &TfrmConsultaNFCE::pacZeraNFCePendente, nullptr, "GERADA|7|K|1"},
        {"reset authorised", u"AUTORIZADA", true, nullptr, &TfrmConsultaNFCE::pacZeraNFCePendente, nullptr,
         "AUTORIZADA|7|K|1"},
        {"reset cancelled", u"CANCELADA", true, nullptr, &TfrmConsultaNFCE::pacZeraNFCePendente, nullptr,
         "CANCELADA|7|K|1"},
        {"reset withdrawn", u"EXCLUIDA", true, nullptr, &TfrmConsultaNFCE::pacZeraNFCePendente, nullptr,
         "PENDENTE|<null>||"},
        {"reset pending", u"PENDENTE", true, nullptr, &TfrmConsultaNFCE::pacZeraNFCePendente, nullptr,
         "PENDENTE|<null>||"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Chamadas().clear();
        TVenda v;
        v.status = QString::fromUtf16(c.status);
        v.numero = 7;
        v.chave = c.chave ? u"K"_s : QString();
        const int codigo = Venda(v);
        // Plays the service's part by writing the status of the case to the row, so the test can
        // see whether the window reads the row again. Cases with a null servico expect no call,
        // and so this never needs a text for them.
        ambiente->fiscal.aoDescartar = [&c](int nNota) {
            Exec(QStringLiteral("update NFCE_CAPA set STATUS_NF = '%1' where CODIGO = %2")
                     .arg(QLatin1String(c.servico))
                     .arg(nNota));
        };
        auto frm = Abrir();
        ASSERT_TRUE(ClicaLinha(*frm, codigo));
        {
            ScriptedBoxes boxes;
            if (c.mensagem)
                boxes.Expect(QString::fromUtf16(c.mensagem), ApplicationTitle());
            // Withdrawing is tried through the button; the reset has no button, so its menu action
            // is triggered directly.
            if (c.acao == &TfrmConsultaNFCE::pacExcluirNFCE)
                Clica(frm->btExcluirNFCE);
            else
                ((*frm).*(c.acao))->trigger();
        }
        EXPECT_EQ(Coluna(codigo, u"STATUS_NF, NUMERO_NF, CHAVE_NF, SERIE_NF"_s), QString::fromLatin1(c.depois));
        EXPECT_EQ(Chamadas(), c.servico ? QStringList{QStringLiteral("fDescartaNFCE(%1)").arg(codigo)} : QStringList());
        if (!c.mensagem) {   // the list read again
            // Takes the status up to the first bar, for example PENDENTE from PENDENTE|<null>||,
            // and compares it with the row the grid holds as current after the action.
            EXPECT_EQ(frm->dbgListaNFCE->Atual().status, QString::fromLatin1(c.depois).section(u'|', 0, 0));
        }
    }
    // The hook refers to the loop's case, which no longer exists here, and SetUp does not clear
    // this one.
    ambiente->fiscal.aoDescartar = nullptr;
}

TEST_F(NFCeListWindowTest, AContingencyReceiptIsSentOnlyWhenTheAuthorityAnswers107)
{
    TVenda v;
    v.status = u"CONTIGENCIA"_s;
    v.numero = 12;
    v.chave = QString(44, u'3');
    v.xml = u"/loja/xml/n.xml"_s;
    const int contingencia = Venda(v);
    const int autorizada = Venda(u"AUTORIZADA"_s);
    std::vector<pcnConversao::TpcnTipoEmissao> formas;
    // Records the form of emission at the very moment of the send. Looking only afterwards would
    // miss the temporary change, because it is put back.
    ambiente->fiscal.aoEnviar = [&formas](int, bool) {
        formas.push_back(ambiente->fis.Configuracoes().Geral().FormaEmissao());
    };
    // The authority's call record is never cleared here, so the tests count before and after an
    // action and compare the difference.
    const auto status = [] {
        int n = 0;
        for (const auto &c : ambiente->sefaz.Chamadas())
            n += c.servico == u"NFeStatusServico4";
        return n;
    };
    const QString envio = QStringLiteral("fEnviaNFCE(%1,true,/loja/xml/n.xml,12,%2)").arg(contingencia).arg(v.chave);
    // The four cases separate the conditions: 107 with a successful send, 107 with a failed send
    // and no message, 108 where nothing is sent, and an authorised receipt for which not even the
    // authority is asked.
    struct Caso {
        int linha, cStat;
        bool resposta;
        const char16_t *mensagem;
        bool enviado, consultado;
    } casos[] = {
        {contingencia, 107, true, u"NOTA TRANSMITIDA COM SUCESSO", true, true},
        {contingencia, 107, false, nullptr, true, true},
        {contingencia, 108, true, u"SERVIDOR FORA DO AR\rTENTE MAIS TARDE", false, true},
        {autorizada, 107, true, nullptr, false, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.cStat);
        ambiente->sefaz.StatusCStat = c.cStat;
        ambiente->fiscal.respostasEnvio = {c.resposta};
        Chamadas().clear();
        formas.clear();
        const int antes = status();
        auto frm = Abrir();
        ASSERT_TRUE(ClicaLinha(*frm, c.linha));
        {
            ScriptedBoxes boxes;
            if (c.mensagem)
                boxes.Expect(QString::fromUtf16(c.mensagem), ApplicationTitle());
            Clica(frm->btTransContigencia);
        }
        EXPECT_EQ(status() - antes, c.consultado ? 1 : 0);
        EXPECT_EQ(Chamadas(), c.enviado ? QStringList{envio} : QStringList());
        EXPECT_EQ(formas, c.enviado ? std::vector{pcnConversao::teOffLine} : std::vector<pcnConversao::TpcnTipoEmissao>{});
        EXPECT_EQ(ambiente->fis.Configuracoes().Geral().FormaEmissao(), pcnConversao::teNormal);
    }
    // The authority is shared by the suite, so its normal answer is restored.
    ambiente->sefaz.StatusCStat = 107;

    // A failing status service raises out of the resend: its error shown, nothing sent.
    ambiente->sefaz.StatusHttp = 500;
    Chamadas().clear();
    auto frm = Abrir();
    ASSERT_TRUE(ClicaLinha(*frm, contingencia));
    // This script answers whatever box appears and keeps a log, so the exact error text does not
    // matter. The checks below ask for one box that is not the out-of-service message.
    TBoxScript boxes(TBoxScript::OthersAnswered);
    Clica(frm->btTransContigencia);
    ambiente->sefaz.StatusHttp = 200;
    EXPECT_EQ(boxes.Log().size(), 1) << boxes.Log().join(u'\n').toStdString();
    EXPECT_FALSE(boxes.Texts().contains(u"SERVIDOR FORA DO AR\rTENTE MAIS TARDE"_s)) << boxes.Log().join(u'\n').toStdString();
    EXPECT_TRUE(Chamadas().isEmpty());
    // The form of emission must be back to normal on the failing path too, or later receipts would
    // go out as off-line ones.
    EXPECT_EQ(ambiente->fis.Configuracoes().Geral().FormaEmissao(), pcnConversao::teNormal);

    // No row chosen: said so, the authority not asked.
    auto semLinha = Abrir();
    // Takes away the current cell, so that no row counts as chosen when the button is pressed.
    semLinha->dbgListaNFCE->setCurrentCell(-1, -1);
    const int antes = status();
    {
        ScriptedBoxes nenhuma;
        nenhuma.Expect(u"NENHUMA NFCE SELECIONADA"_s, ApplicationTitle());
        Clica(semLinha->btTransContigencia);
    }
    EXPECT_EQ(status(), antes);
}

TEST_F(NFCeListWindowTest, TheOtherActionsGoThroughTheIssuingServiceWithTheirGuards)
{
    TVenda v;
    v.status = u"AUTORIZADA"_s;
    v.xml = u"/loja/xml/a.xml"_s;
    v.cliente = 42;
    const int autorizada = Venda(v);
    // The same sale again, authorised and with its XML path but without a customer, so that the
    // missing customer is the only reason for the e-mail to be refused.
    v.cliente = 0;
    const int semCliente = Venda(v);
    const int gerada = Venda(u"GERADA"_s);
    const int pendente = Venda(u"PENDENTE"_s);
    const QString a = QString::number(autorizada);
    struct Caso {
        int linha;
        QPushButton *TfrmConsultaNFCE::*botao;
        const char16_t *mensagem;
        // The call as the fake service writes it down; empty when the guard must stop the action
        // before the service is reached.
        QString chamada;
    } casos[] = {
        {autorizada, &TfrmConsultaNFCE::btStatusNFCE, nullptr, "fConsultaNFCE(" + a + ",)"},
        {autorizada, &TfrmConsultaNFCE::btReimprimirNFCE, nullptr, "fImprimeDande(" + a + ")"},
        {gerada, &TfrmConsultaNFCE::btReimprimirNFCE, u"NFCE NÃO EMITIDO AINDA!", QString()},
        {autorizada, &TfrmConsultaNFCE::btCancelarNFCE, nullptr, "fCancelaNFCE(" + a + ")"},
        {pendente, &TfrmConsultaNFCE::btCancelarNFCE, u"NOTA NÃO CONSTA COMO AUTORIZADA USO!", QString()},
        {autorizada, &TfrmConsultaNFCE::btEnviarEmail, nullptr, "fEnviaEmail(" + a + ")"},
        {semCliente, &TfrmConsultaNFCE::btEnviarEmail, u"NFC-e SEM CLIENTE: NÃO HÁ PARA QUEM ENVIAR O E-MAIL",
         QString()},
    };
    // One window serves the whole table, so the cases also show that a refused action leaves the
    // list usable for the next one.
    auto frm = Abrir();
    for (const Caso &c : casos) {
        SCOPED_TRACE(((*frm).*(c.botao))->text().toStdString());
        Chamadas().clear();
        ASSERT_TRUE(ClicaLinha(*frm, c.linha));
        {
            ScriptedBoxes boxes;
            if (c.mensagem)
                boxes.Expect(QString::fromUtf16(c.mensagem), ApplicationTitle());
            Clica((*frm).*(c.botao));
        }
        EXPECT_EQ(Chamadas(), c.chamada.isEmpty() ? QStringList() : QStringList{c.chamada});
    }
    // A button pressed while the list has the focus still acts.
    Chamadas().clear();
    frm->dbgListaNFCE->setFocus();
    ASSERT_TRUE(ClicaLinha(*frm, autorizada));
    Clica(frm->btStatusNFCE);
    EXPECT_EQ(Chamadas(), QStringList{"fConsultaNFCE(" + a + ",)"});
}

TEST_F(NFCeListWindowTest, ASaleLoadsIntoTheCounterWhichMaySendItOnlyWhileGeneratedOrPending)
{
    // The same sale is loaded twice, once in a status that may no longer be sent and once as
    // GERADA; envia is the expected state of the controls that differ.
    for (const char16_t *status : {u"CANCELADA", u"GERADA"}) {
        const bool envia = QStringView(status) == u"GERADA";
        SCOPED_TRACE(envia);
        TVenda v;
        v.status = QString::fromUtf16(status);
        v.cliente = 42;
        const int codigo = Venda(v);
        // The first placeholder is the receipt's code, the second the remaining values as one
        // piece. The rows agree with the amounts from Venda(): 1.5 x 10 = 15 and 2 x 7.75 = 15.5
        // give the subtotal of 30.5, and payments of 40 and 10 give the 50 received.
        const QString item = QStringLiteral("insert into NFCE_ITENS (COD_CAPA_NF, SEQ, COD_PROD, NOME_PROD, COD_BARRA, "
                                            "UN_PROD, QUANT_VEND, PR_VENDA, VLR_TOTAL, ALIQICMS) values (%1, %2)");
        Exec(item.arg(codigo).arg("1, '124', 'FEIJAO 1KG', '7891000315507', 'UN', 1.5, 10, 15, 18"));
        Exec(item.arg(codigo).arg("2, '9', 'SAL', '789', 'KG', 2, 7.75, 15.5, 0"));
        Exec(QStringLiteral("insert into NFCE_PGTO values (%1, 1, 'DINHEIRO', 40)").arg(codigo));
        Exec(QStringLiteral("insert into NFCE_PGTO values (%1, 3, 'CARTAO', 10)").arg(codigo));
        // Declared before the window, so it is destroyed after it and the pointers the window
        // holds stay valid.
        TCaixaFalso falso;
        TCaixaNFCE caixa = falso.Caixa();
        auto frm = Abrir(&caixa);
        // The double click is what loads the sale; the window then hides itself and leaves the
        // user at the counter.
        ASSERT_TRUE(ClicaLinha(*frm, codigo, true));

        EXPECT_FALSE(frm->isVisible());
        EXPECT_EQ(falso.CodigoNota, codigo);
        EXPECT_EQ(falso.limpezas, 1);
        EXPECT_EQ(falso.tVerificaGravar.isActive(), envia);
        EXPECT_EQ(falso.btEnviaBFCE.isEnabled(), envia);
        EXPECT_EQ(falso.pnlDadosVenda.isEnabled(), envia);
        EXPECT_EQ(falso.pnlCupomVisual.isEnabled(), envia);
        // These do not depend on the status: with a sale loaded, the counter can be cleared but
        // not start another sale, consult, open the menu or close.
        EXPECT_FALSE(falso.btGerar.isEnabled());
        EXPECT_TRUE(falso.btLimpaNFCE.isEnabled());
        for (QWidget *b : {&falso.btMenu, &falso.btConsultarNFCE, &falso.btClose})
            EXPECT_FALSE(b->isEnabled());
        const TFormatSettings fs = RegionalSettings();
        // Two decimals unless told otherwise, so the stored 1.639 is expected as 1.64. Quantities
        // use three.
        const auto n = [&fs](double x, const char *m = "0.00") { return FormatFloat(QString::fromLatin1(m), x, fs); };
        EXPECT_EQ(falso.edCodCliente.text(), u"42"_s);
        EXPECT_EQ(falso.edNomeCliente.text(), u"CONSUMIDOR"_s);
        EXPECT_EQ((QStringList{falso.edVlrTotalVenda.text(), falso.edDesValor.text(), falso.edDescPerc.text(),
                               falso.edTotalRec.text(), falso.edVlrRecebido.text(), falso.edTroco.text()}),
                  (QStringList{n(30.5), n(0.5), n(1.64), n(30), n(50), n(20)}));
        // Columns follow the field definitions in TCaixaFalso: code, quantity, price, description,
        // total, barcode, unit and tax rate.
        EXPECT_EQ(falso.Linhas(falso.cdsItens),
                  "124|" + n(1.5, "0.000") + "|" + n(10) + "|FEIJAO 1KG|" + n(15) + "|7891000315507|UN|" + n(18) +
                      "\n9|" + n(2, "0.000") + "|" + n(7.75) + "|SAL|" + n(15.5) + "|789|KG|" + n(0));
        // The order differs from the table: the description and the amount come first and the
        // payment code last.
        EXPECT_EQ(falso.Linhas(falso.cdsFormaPgto), "DINHEIRO|" + n(40) + "|1\nCARTAO|" + n(10) + "|3");
    }
}

TEST_F(NFCeListWindowTest, SettingAKeyByHandNeedsItsRightAndIsLogged)
{
    const int codigo = Venda(u"EXCLUIDA"_s);
    // Refusals and changes both start with the same words, so one prefix finds them together,
    // oldest first.
    const auto logs = [] {
        TZQuery q(&Con());
        q.SQL.Add(u"select MSG from UCLOG where MSG starting with 'ATUALIZA CHAVE' order by DATA"_s);
        q.Open();
        QStringList r;
        for (q.First(); !q.Eof(); q.Next())
            r << q.FieldByName(u"MSG"_s).AsString();
        return r;
    };
    // The log may already hold such entries; later checks cut off this many and look only at the
    // new ones.
    const QStringList antes = logs();
    {
        auto frm = Abrir();   // CAIXA has no right
        EXPECT_FALSE(frm->pacAtuChave->isVisible());
        ASSERT_TRUE(ClicaLinha(*frm, codigo));
        // Hiding the action is not the only guard. Triggered without the right, it must change
        // nothing and leave a refusal in the log.
        frm->pacAtuChave->trigger();
        EXPECT_EQ(Coluna(codigo, u"STATUS_NF"_s), u"EXCLUIDA"_s);
    }
    EXPECT_EQ(logs().mid(antes.size()), QStringList{QStringLiteral("ATUALIZA CHAVE recusado: NFCE_CAPA %1").arg(codigo)});

    // The user with the right logs in before a new window is opened, and that window must show the
    // action.
    ASSERT_TRUE(ambiente->uc->VerificaLogin(u"VARNEL"_s, u"SENHA1"_s));
    auto frm = Abrir();
    EXPECT_TRUE(frm->pacAtuChave->isVisible());
    ASSERT_TRUE(ClicaLinha(*frm, codigo));
    const QString chave(44, u'5');
    {
        ScriptedBoxes boxes;   // Cancel at the third question: no change
        boxes.ExpectInput(QString(), u"INFORME A CHAVE NFCe"_s, chave);
        boxes.ExpectInput(QString(), u"INFORME O NUMERO DA NF"_s, u"15"_s);
        boxes.ExpectInput(QString(), u"INFORME O SERIE DA NF"_s, QString(), mrCancel);
        frm->pacAtuChave->trigger();
    }
    // Checked after the cancelled dialogue: answers given before the cancel must not be written
    // one by one, so the key is still null.
    EXPECT_EQ(Coluna(codigo, u"STATUS_NF, CHAVE_NF"_s), u"EXCLUIDA|<null>"_s);
    {
        ScriptedBoxes boxes;   // empty answers are answers; a number that is no number stops before the update
        boxes.ExpectInput(QString(), u"INFORME A CHAVE NFCe"_s, chave);
        boxes.ExpectInput(QString(), u"INFORME O NUMERO DA NF"_s, u"X1"_s);
        boxes.ExpectInput(QString(), u"INFORME O SERIE DA NF"_s, QString());
        boxes.ExpectInput(QString(), u"INFORME CAMINHO XML"_s, QString());
        // The number is converted only after the fourth question, so the scripted boxes must
        // include the series and the path before this error.
        boxes.Expect(u"'X1' is not a valid integer value"_s, ApplicationTitle());
        frm->pacAtuChave->trigger();
    }
    EXPECT_EQ(Coluna(codigo, u"STATUS_NF, CHAVE_NF"_s), u"EXCLUIDA|<null>"_s);
    {
        ScriptedBoxes boxes;
        boxes.ExpectInput(QString(), u"INFORME A CHAVE NFCe"_s, chave);
        boxes.ExpectInput(QString(), u"INFORME O NUMERO DA NF"_s, u"15"_s);
        boxes.ExpectInput(QString(), u"INFORME O SERIE DA NF"_s, u"2"_s);
        boxes.ExpectInput(QString(), u"INFORME CAMINHO XML"_s, QString());
        frm->pacAtuChave->trigger();
    }
    EXPECT_EQ(Coluna(codigo, u"STATUS_NF, CHAVE_NF, NUMERO_NF, SERIE_NF, CAM_XML"_s), "PENDENTE|" + chave + "|15|2|<null>");
    // Skips the earlier entries and the one refusal. Exactly one entry is left, which also proves
    // that the cancelled and the failed attempts wrote none.
    EXPECT_EQ(logs().mid(antes.size() + 1),
              QStringList{QStringLiteral("ATUALIZA CHAVE: NFCE_CAPA %1, chave %2, numero 15, serie 2").arg(codigo).arg(chave)});

    // The program's registration.
    RegistrarConsultaNFCE([] { return TConsultaNFCEHost{}; });
    // Only the name is checked and no window is opened through the registration, so an empty host
    // is enough. It is removed again so that it does not outlast the test.
    EXPECT_TRUE(IsWindowRegistered(u"TfrmConsultaNFCE"_s));
    UnregisterWindow(u"TfrmConsultaNFCE"_s);
}

TEST_F(NFCeListWindowTest, TheCustomerNameIsLookedUpInTheLegacyFolder)
{
    auto frm = Abrir();
    // Replaces the whole text and presses Return, which starts the search; setText alone does not.
    const auto enter = [&frm](const QString &texto) {
        frm->edNomeCliente->setFocus();
        frm->edNomeCliente->setText(texto);
        QTest::keyClick(frm->edNomeCliente, Qt::Key_Return);
    };
    enter(u"PADARIA"_s);   // one customer of MG
    EXPECT_EQ(frm->edCodCliente->text(), u"00015"_s);
    EXPECT_EQ(frm->edNomeCliente->text(), u"PADARIA SOUZA"_s);
    EXPECT_TRUE(frm->edPIniGerada->hasFocus());
    EXPECT_FALSE(frm->dbListaCliente->isVisible());

    // Emptied so that the check after the pick can tell whether choosing from the list fills the
    // code. It does not: only the name is taken.
    frm->edCodCliente->clear();
    enter(u"SILV"_s);   // two of MG (JOSE SILVEIRA is of SP): the pick list
    ASSERT_TRUE(frm->dbListaCliente->isVisible());
    EXPECT_TRUE(frm->dbListaCliente->hasFocus());
    EXPECT_EQ(frm->dbListaCliente->model()->rowCount(), 2);
    // The pick list is a child of the window, not of the field, so the field's origin is mapped to
    // window coordinates before comparing.
    EXPECT_EQ(frm->dbListaCliente->x(), frm->edNomeCliente->mapTo(frm.get(), QPoint(0, 0)).x());
    // The first row is current when the list opens; one step down reaches the second customer, and
    // Return takes it.
    QTest::keyClick(frm->dbListaCliente, Qt::Key_Down);
    QTest::keyClick(frm->dbListaCliente, Qt::Key_Return);
    EXPECT_EQ(frm->edNomeCliente->text(), u"MARIA SILVA"_s);
    EXPECT_TRUE(frm->edNomeCliente->hasFocus());
    EXPECT_FALSE(frm->dbListaCliente->isVisible());
    EXPECT_EQ(frm->edCodCliente->text(), QString());

    // The tax number was typed into the name field, so finding the name there again shows that the
    // match replaced it. The code it filled in is checked at the end.
    enter(u"555.666"_s);   // by the tax number; nothing found leaves the fields
    EXPECT_EQ(frm->edNomeCliente->text(), u"MARIA SILVA"_s);
    enter(u"NINGUEM"_s);
    EXPECT_EQ(frm->edNomeCliente->text(), u"NINGUEM"_s);
    // Still the code from the search before: a search that finds nothing keeps the typed name and
    // does not clear the old code.
    EXPECT_EQ(frm->edCodCliente->text(), u"00013"_s);
}

} // namespace
