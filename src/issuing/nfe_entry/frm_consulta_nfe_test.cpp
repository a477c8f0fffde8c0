/*
 * Drives the note list, alone and opened from the entry window, with real keys, clicks and menu
 * actions. Three notes are put into ARQ_SAI before each test, and a fake service records the calls
 * it gets. Message boxes and modal windows are scripted before the action that opens them. Row
 * numbers in the tests rely on the list being ordered highest number first: row 0 is 000125 and
 * row 2 is 000123, unless a filter or another note changes the list.
 */
#include "issuing/nfe_entry/frm_consulta_nfe.h"

#include "issuing/nfe_entry/frm_venda_test_support.h"
#include "issuing/nfe_entry/nfe_list_rules.h"
#include "issuing/nfe_entry/nfe_service_test_support.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/grid/db_grid.h"

#include <QAbstractItemModel>
#include <QAction>

namespace {

// Two notes share a CNPJ, two share a date and just 000124 has a protocol, so each filter leaves a
// different set and the protocol checks have a note of either kind.
class NFeListTest : public NFeEntryTest {
protected:
    void SetUp() override
    {
        NFeEntryTest::SetUp();
        const char *notas[] = {
            "'000123', 'MERCADO SETE', '11222333000181', '2026-03-02', null",
            "'000124', 'PADARIA SOL', '12345678901', '2026-03-03', '135260000000124'",
            "'000125', 'MERCADO LUA', '11222333000181', '2026-03-03', null",
        };
        // Each string is a finished list of SQL values, so its quotes and null go into the
        // statement as they stand.
        for (const char *n : notas)
            Exec(QStringLiteral("insert into ARQ_SAI (NR_NF, FIRMA, CGC1, DTEMI, PROTO) values (%1)")
                     .arg(QLatin1String(n)));
    }

    // The numbers in list order, joined by blanks; an empty list gives an empty text. The walk
    // ends past the last row, so the first is made current again.
    static QString Numeros(TfrmConsultaNFe &frm)
    {
        QStringList n;
        for (frm.qryConsNFe.First(); !frm.qryConsNFe.Eof(); frm.qryConsNFe.Next())
            n << frm.qryConsNFe.FieldByName("NR_NF").AsString();
        frm.qryConsNFe.First();
        return n.join(u' ');
    }
    // Selects through the grid, as a user would. Rows count from 0 here, while RecNo counts from
    // 1.
    static void Linha(TfrmConsultaNFe &frm, int linha)
    {
        frm.dbListaNFe->setCurrentIndex(frm.dbListaNFe->model()->index(linha, 0));
    }

    ServicoNFeFalso servico;
};

}  // namespace

TEST_F(NFeListTest, TheFiltersTogether)
{
    TfrmConsultaNFe frm(Con(), servico);
    Mostrar(frm);
    EXPECT_EQ(Numeros(frm), "000125 000124 000123");   // highest first
    EXPECT_EQ(QApplication::focusWidget(), frm.dbListaNFe);
    struct Caso {
        const char *numero, *cnpj, *nome, *emissao, *esperado;
    };
    // The filters are joined by "and": 000124 with MERCADO finds nothing, because that note
    // belongs to PADARIA SOL. The CNPJ matches without its punctuation, and LUA is found inside
    // MERCADO LUA.
    const Caso casos[] = {
        {"", "", "", "", "000125 000124 000123"},
        {"123", "", "", "", ""},   // compared as text
        {"000123", "", "", "", "000123"},
        {"", "11.222.333/0001-81", "", "", "000125 000123"},
        {"000125", "", "MERCADO", "", "000125"},
        {"000124", "", "MERCADO", "", ""},
        {"", "", "", "03/03/2026", "000125 000124"},
        {"", "", "LUA", "03/03/2026", "000125"},
        {"", "", "SOL", "02/03/2026", ""},
    };
    // Each case sets all four fields, so no filter is carried over from the case before.
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.numero) + "|" + c.cnpj + "|" + c.nome + "|" + c.emissao);
        frm.edNota->setText(c.numero);
        frm.edCnpj->setText(c.cnpj);
        frm.edNome->setText(c.nome);
        SetMaskedText(frm.edEmissao, c.emissao);
        // Setting texts does not reload the list; leaving a field does. The reload moves the focus
        // to the grid, so the date field must get it back before Tab can leave it again.
        frm.edEmissao->setFocus();
        QTest::keyClick(frm.edEmissao, Qt::Key_Tab);
        EXPECT_EQ(Numeros(frm), c.esperado);
    }
}

// A customer's CNPJ that holds letters, typed in lower case with its mask.
TEST_F(NFeListTest, TheCnpjFilterTakesAnAlphanumericCnpjInLowerCase)
{
    Exec("insert into ARQ_SAI (NR_NF, FIRMA, CGC1, DTEMI) values ('000126', 'LOJA ALFA', 'A1B2C3D4E5F668', "
         "'2026-07-06')");
    TfrmConsultaNFe frm(Con(), servico);
    Mostrar(frm);
    frm.edCnpj->setFocus();
    // Without punctuation and in upper case this is A1B2C3D4E5F668, the value stored above.
    QTest::keyClicks(frm.edCnpj, "a1.b2c.3d4/e5f6-68");
    QTest::keyClick(frm.edCnpj, Qt::Key_Tab);
    EXPECT_EQ(Numeros(frm), "000126");
}

TEST_F(NFeListTest, AnInvalidDateIsRefusedAndTheBlankMaskTakesTheFilterAway)
{
    TfrmConsultaNFe frm(Con(), servico);
    Mostrar(frm);
    frm.edEmissao->setFocus();
    {
        // The script ends with this block, because the second Tab below must bring up no box.
        ScriptedBoxes boxes;
        boxes.Expect(QStringLiteral("Data Invalida"), ApplicationTitle());
        SetMaskedText(frm.edEmissao, "31/02/2026");
        QTest::keyClick(frm.edEmissao, Qt::Key_Tab);
    }
    // The refusal keeps the focus in the field and blanks it, so the next Tab gets out and the
    // list is unfiltered.
    EXPECT_EQ(QApplication::focusWidget(), frm.edEmissao);
    EXPECT_EQ(MaskedText(frm.edEmissao), "  /  /    ");
    QTest::keyClick(frm.edEmissao, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), frm.dbListaNFe);
    EXPECT_EQ(Numeros(frm), "000125 000124 000123");
}

// numNFe tells the two endings apart: empty after FECHAR, the row's text with its zeros after
// Enter.
TEST_F(NFeListTest, FecharLeavesNoNumberAndEnterPicksTheCurrentRow)
{
    {
        TfrmConsultaNFe frm(Con(), servico);
        Mostrar(frm);
        Clica(frm.spFechar);
        EXPECT_FALSE(frm.isVisible());
        EXPECT_TRUE(frm.numNFe.isEmpty());
    }
    TfrmConsultaNFe frm(Con(), servico);
    Mostrar(frm);
    Linha(frm, 1);
    QTest::keyClick(frm.dbListaNFe, Qt::Key_Return);
    EXPECT_EQ(frm.numNFe, "000124");
    EXPECT_FALSE(frm.isVisible());
}

TEST_F(NFeListTest, PrintAndCancelNeedAProtocol)
{
    TfrmConsultaNFe frm(Con(), servico);
    Mostrar(frm);
    Linha(frm, 0);   // 000125, no PROTO
    {
        ScriptedBoxes boxes;
        boxes.Expect(QStringLiteral("NFCE NÃO EMITIDO AINDA!"), ApplicationTitle());
        boxes.Expect(QStringLiteral("NOTA NÃO CONSTA COMO AUTORIZADA USO!"), ApplicationTitle());
        // Both actions stop at their message, so the service must have recorded no call.
        frm.I1->trigger();
        frm.CANCELARNFe1->trigger();
    }
    EXPECT_TRUE(servico.chamadas.isEmpty());
    Linha(frm, 1);   // 000124, authorised
    // Row 1 is RecNo 2. Printing and querying leave it current, so the RecNo of 1 checked below
    // shows the reload after the cancellation.
    frm.I1->trigger();
    frm.CONSULTARNFe1->trigger();
    frm.CANCELARNFe1->trigger();
    EXPECT_EQ(servico.chamadas.join(u','), "imprime 124,consulta 124,cancela 124");
    EXPECT_EQ(frm.qryConsNFe.RecNo(), 1);   // the list read again
}

// "ENVIAR NFe" by the status service's answer and the user's: the form of
// emission is normal again afterwards in every case.
TEST_F(NFeListTest, SendByTheStatusServiceAndTheContingencyQuestion)
{
    const QString contingencia =
        QStringLiteral("NOTA SERA EMITIDA EM MODO CONTIGENCIA\rTRANSMITIR NFCE DENTRO DE 24HS");
    struct Caso {
        std::optional<QString> motivo;
        std::optional<TModalResult> resposta;   // none: not asked
        const char *envio;                      // empty: nothing sent
    };
    // The first case shows that accents, case and outer blanks do not matter when the status is
    // read as in operation: no question is asked. A stopped service still sends normally after no,
    // but an unreachable one sends nothing.
    const Caso casos[] = {
        {QStringLiteral(" SERVIÇO EM OPERAÇÃO "), std::nullopt, "envia 123 normal"},
        {QStringLiteral("Servico Paralisado Momentaneamente"), mrYes, "envia 123 contingencia"},
        {QStringLiteral("Servico Paralisado Momentaneamente"), mrNo, "envia 123 normal"},
        {std::nullopt, mrYes, "envia 123 contingencia"},
        {std::nullopt, mrNo, ""},
    };
    TfrmConsultaNFe frm(Con(), servico);
    Mostrar(frm);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.motivo.value_or("(unreachable)").toStdString() + " " +
                     std::to_string(c.resposta.value_or(mrNone)));
        servico.motivo = c.motivo;
        // Both records are emptied for each case, so the first and last form checked below belong
        // to this send.
        servico.chamadas.clear();
        servico.formas.clear();
        Linha(frm, 2);   // 000123
        const bool emContingencia = QString::fromLatin1(c.envio).endsWith(u"contingencia");
        {
            // The boxes are expected in the order they open: the question, the contingency notice,
            // then the result.
            ScriptedBoxes boxes;
            if (c.resposta)
                boxes.Expect(kPerguntaContingenciaNFe, QStringLiteral("Atenção"), *c.resposta);
            if (emContingencia)
                boxes.Expect(contingencia, ApplicationTitle());
            if (*c.envio)   // the protocol of the send, or none in contingency
                boxes.Expect(emContingencia ? QStringLiteral("NF-e EMITIDA EM CONTINGÊNCIA\rTRANSMITA-A À SEFAZ DENTRO DO PRAZO")
                                            : QStringLiteral("NF-e AUTORIZADA\rPROTOCOLO: 135250000000042"),
                             ApplicationTitle());
            frm.ENVIARNFE1->trigger();
        }
        EXPECT_EQ(servico.chamadas.join(u','), c.envio);
        // The form is set even when nothing is sent, because the guard also runs on the early
        // return. In contingency the first entry is teOffLine and the last teNormal; otherwise one
        // entry is both first and last.
        ASSERT_FALSE(servico.formas.empty());
        EXPECT_EQ(servico.formas.back(), pcnConversao::teNormal);
        EXPECT_EQ(servico.formas.front(), emContingencia ? pcnConversao::teOffLine : pcnConversao::teNormal);
    }
    // A failed send says nothing of its own (the service reported it).
    servico.motivo = QStringLiteral("Servico em Operacao");
    servico.sucesso = false;
    // An empty script: the failed send must open no box.
    ScriptedBoxes nenhuma;
    frm.ENVIARNFE1->trigger();
    EXPECT_EQ(servico.formas.back(), pcnConversao::teNormal);
}

// "CONSULTAR" without a number opens the list: "FECHAR" loads nothing, a
// picked note is loaded; the window is deactivated in both cases.
TEST_F(NFeListTest, TheEntryWindowLoadsTheNotePickedInTheList)
{
    auto frm = Janela();
    // Without a service the entry window would not open the list for an empty number.
    frm->servicoNFe = &servico;
    {
        TModalScript janelas;
        janelas.Expect(QStringLiteral("TfrmConsultaNFe"), [](QDialog &d) {
            Clica(static_cast<TfrmConsultaNFe &>(d).spFechar);
        });
        // The empty number is what makes CONSULTAR open the list.
        AbreNota(*frm, frm->spConsultar, "");
        EXPECT_TRUE(janelas.Failures().isEmpty()) << janelas.Failures().join(u'\n').toStdString();
    }
    EXPECT_TRUE(frm->edNota->text().isEmpty());
    EXPECT_TRUE(frm->edNome->text().isEmpty());
    EXPECT_FALSE(frm->pnlDados->isEnabled());
    {
        TModalScript janelas;
        janelas.Expect(QStringLiteral("TfrmConsultaNFe"), [](QDialog &d) {
            auto &lista = static_cast<TfrmConsultaNFe &>(d);
            // The list takes its size from the entry window that owns it.
            EXPECT_EQ(lista.size(), lista.parentWidget()->size());
            Mostrar(lista);
            lista.dbListaNFe->setCurrentIndex(lista.dbListaNFe->model()->index(1, 0));
            QTest::keyClick(lista.dbListaNFe, Qt::Key_Return);
        });
        AbreNota(*frm, frm->spConsultar, "");
    }
    // The note is loaded but locked: consulting fills the fields without opening them for editing.
    EXPECT_EQ(frm->edNota->text(), "000124");
    EXPECT_EQ(frm->edNome->text(), "PADARIA SOL");
    EXPECT_FALSE(frm->pnlDados->isEnabled());
    EXPECT_TRUE(frm->edNota->isReadOnly());
}
