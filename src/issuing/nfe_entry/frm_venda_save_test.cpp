/*
 * Drives the entry window through whole saves and checks what reaches the database, the settings
 * file and the fake issuing service. The fixture opens a new or a stored note, and its save helper
 * leaves the numbering field, answers the boxes in order and waits for the timer to finish. The
 * cases cover numbering, stock, a lock left taken, contingency and a database error in the middle
 * of a save. They rest on values shared through the base fixture, such as a sequence that starts
 * at 000041, so the first new note is 000042.
 */
#include "issuing/nfe_entry/frm_venda_items_test_support.h"

#include "platform/ui/input_block.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTimer>

namespace {

class NFeSaveTest : public NFeItemsTest {
protected:
    // Adds the customer 00007 that both kinds of note refer to, on top of the base fixture's data.
    void SetUp() override
    {
        NFeItemsTest::SetUp();
        Exec("insert into ARQCLIC (CODIGO, COMERC, CGC, UF, TIPO) values ('00007', 'MERCADO SETE', "
             "'11222333000181', 'SP', 'A')");
    }
    // The stored note 000050 of 5 A and 2 B (18% ICMS), loaded with "ALTERAR".
    std::unique_ptr<TfrmVenda> NotaAlterada()
    {
        // The header's 10.80 is the sum of the ICMS of the two items stored below, 9 + 3.6 at half
        // the weight of neither: 5 A
        Exec("insert into ARQ_SAI (NR_NF, SERIE, MODELO, COD, CODIGO, UF, VR_ICM) values ('000050', '001', '55', "
             "'5102', '00007', 'SP', 10.80)");
        // Each string supplies the first values of a row, from seq to icm, and the codes are
        // padded on the left with blanks as they are stored.
        for (const char *i : {"1, 'A', 5, 10, 50, 9", "2, 'B', 2, 10, 20, 3.6"})
            Exec(QStringLiteral("insert into ARQ_SAI1 (nr_nf, seq, codig, qtd, unitario, total, icm, aliqic, cst, "
                                "cfop) values ('000050', %1, 18, '000', '5102')")
                     .arg(QString::fromLatin1(i).replace("'A'", "'            A'").replace("'B'", "'            B'")));
        auto frm = Janela();
        // A tick each millisecond keeps the wait short, even for the cases that need twenty ticks
        // or more.
        frm->tSalvaNF->setInterval(1);
        Clica(frm->spAlterar);
        Troca(frm->edNota, "50");
        EXPECT_EQ(frm->cdsItens.RecordCount(), 2);
        return frm;
    }
    // The header of a note for customer 00007, the totals panel reached.
    std::unique_ptr<TfrmVenda> NovaNota()
    {
        auto frm = Janela();
        frm->tSalvaNF->setInterval(1);
        Incluir(*frm);
        frm->edCod->setText("00007");
        frm->edCnpj->setText("11222333000181");
        frm->edNome->setText("MERCADO SETE");
        frm->edCFOP_COD->setText("5102");
        // The first payment form, which the stored header shows as TIPAG 01 and CONDPA Dinheiro.
        frm->cbFormaPgto->setCurrentIndex(0);
        return frm;
    }
    // "DESEJA SALVAR NFe?" answered Yes as the numbering field is left, and
    // the save waited for; `depois` the boxes that follow, in order.
    void Salva(TfrmVenda &frm, std::initializer_list<std::pair<QString, TModalResult>> depois)
    {
        ScriptedBoxes boxes;
        boxes.Expect(QStringLiteral("DESEJA SALVAR NFe?"), QStringLiteral("ATENÇÃO"), mrYes);
        // The question about another user carries the warning title; the other boxes that follow a
        // save carry the application's own.
        for (const auto &[texto, resposta] : depois)
            boxes.Expect(texto, texto.startsWith(u"TEM OUTRO") ? QStringLiteral("ATENÇÃO") : ApplicationTitle(),
                         resposta);
        // A disabled field cannot take the focus, and without focus the Tab below would not count
        // as leaving it.
        frm.pnlDados->setEnabled(true);
        frm.pnlTotais->setEnabled(true);
        frm.edNumero->setFocus();
        QTest::keyClick(frm.edNumero, Qt::Key_Tab);
        // The save runs inside the tick that stops the timer, so by the time this wait sees the
        // timer idle, the save, its boxes and the send are over.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !frm.tSalvaNF->isActive(); }, 10000));
        // Checked after every save, whatever its outcome: input is free, the notice is gone and
        // the lock is released.
        EXPECT_FALSE(TInputBlock::Active());
        EXPECT_FALSE(frm.pnlAvisoGravacao->isVisible());
        EXPECT_EQ(Chave("EMUSO"), "0");
    }
    static QString Linhas(const QString &select)
    {
        // Runs of blanks shrink to one and the blank at the start of each line goes, so rows
        // compare as plain text whatever the column widths.
        return Isql(select)
            .replace(QRegularExpression(QStringLiteral(" +")), QStringLiteral(" "))
            .replace(QRegularExpression(QStringLiteral("^ "), QRegularExpression::MultilineOption), QString());
    }
};

// The box of a send: the fake service's protocol, or none in contingency.
const QString kGerada = QStringLiteral("NF-e AUTORIZADA\rPROTOCOLO: 135250000000042");
// A note issued in contingency has no protocol yet, so its box asks for the later transmission
// instead.
const QString kGeradaContingencia = QStringLiteral("NF-e EMITIDA EM CONTINGÊNCIA\rTRANSMITA-A À SEFAZ DENTRO DO PRAZO");

}  // namespace

TEST_F(NFeSaveTest, ANewNoteTakesTheNextNumberIsStoredAndSent)
{
    Produto({"1"});
    Produto({"2"});
    auto frm = NovaNota();
    // An empty price takes the product's own, 10: 3 x 10 = 30.00. The next item is 2 x 2,5 = 5.00,
    // so the note comes to 35.00 with 18% ICMS of 6.30.
    Item(*frm, "1", "3", "");
    Item(*frm, "2", "2", "2,5");
    Salva(*frm, {{kGerada, mrOk}});
    EXPECT_EQ(frm->edNota->text(), "000042");
    EXPECT_EQ(Chave("SEQNFE"), "000042");
    EXPECT_EQ(envios, (std::vector<std::pair<int, bool>>{{42, false}}));
    // The single entry is the reset at the end of the send; the offline form was never set.
    EXPECT_EQ(servico.formas, std::vector{pcnConversao::teNormal});
    EXPECT_FALSE(frm->pnlDados->isEnabled());

    EXPECT_EQ(Linhas("select NR_NF, SERIE, ESPE, CODIGO, TIPAG, CONDPA, COD, BA_ICM, VR_ICM, LIQUOTA, TPRODU, "
                     "VR_CONT, IS_IPI, coalesce(PROTO, 'NULO') from ARQ_SAI"),
              "000042 001 N.F. 00007 01 Dinheiro 5102 35.00 6.30 6.30 35.00 35.00 0.00");
    EXPECT_EQ(Linhas("select seq, trim(codig), qtd, unitario, total, aliqic, icm, cstpis, cstcof, alcof, alpis, "
                     "modbc, espe, modelo from ARQ_SAI1 order by seq"),
              "1.00 1 3.000000 10.000000 30.00 18.00 5.40 01 02 7.60 1.65 N.F. 55\n"
              "2.00 2 2.000000 2.500000 5.00 18.00 0.90 01 02 7.60 1.65 N.F. 55");
    // Both products start with 10 in stock: 10 - 3 = 7 and 10 - 2 = 8.
    EXPECT_EQ(Linhas("select trim(CODIG), cast(ESTOQUE as numeric(12,4)) from ITENS order by CODIG"),
              "1 7.0000\n2 8.0000");
}

TEST_F(NFeSaveTest, ResavingAnAlteredNoteRedoesTheStockAndStoresTheItemsICMS)
{
    Produto({"A", "UN", "000", 10, 18, 5});   // 5 A and 2 B already taken by the stored note
    Produto({"B", "UN", "000", 10, 18, 8});
    auto frm = NotaAlterada();
    {
        ScriptedBoxes boxes;
        boxes.Expect(QStringLiteral("DESEJA ALTERAR PRODUTO"), QStringLiteral("ATENÇÃO"), mrYes);
        Abre(*frm, "A");
    }
    // A goes from 5 to 4 units: 4 x 10 at 18% is 7,20, and B still adds its 3,60.
    Registra(*frm, "4", "");
    EXPECT_EQ(frm->edVIcms->text(), "10,80");   // 7,20 + 3,60
    frm->cdsItens.Locate(QStringLiteral("SEQ"), 2);
    {
        ScriptedBoxes boxes;
        boxes.Expect(QStringLiteral("CONFIRMA EXCLUSÃO DO ITEM SELECIONADO"), QStringLiteral("ATENÇÃO"), mrYes);
        frm->EXCLUIR1Click();
    }
    EXPECT_EQ(frm->edVIcms->text(), "7,20");   // recomputed: nothing shows the deleted item
    Salva(*frm, {{kGerada, mrOk}});
    EXPECT_EQ(envios, (std::vector<std::pair<int, bool>>{{50, false}}));
    EXPECT_EQ(Chave("SEQNFE"), "000041");   // an altered note keeps its number
    // The old quantities go back before the new ones are taken: A is 5 + 5 - 4 = 6, and B, now
    // deleted, is 8 + 2 = 10.
    EXPECT_EQ(Linhas("select trim(CODIG), cast(ESTOQUE as numeric(12,4)) from ITENS order by CODIG"),
              "A 6.0000\nB 10.0000");
    // The header takes the ICMS of the one item left, 18% of 40.00, in place of the 10.80 stored
    // before.
    EXPECT_EQ(Linhas("select NR_NF, SERIE, BA_ICM, VR_ICM, LIQUOTA from ARQ_SAI"), "000050 001 40.00 7.20 7.20");
    EXPECT_EQ(Linhas("select seq, trim(codig), qtd from ARQ_SAI1"), "1.00 A 4.000000");
}

TEST_F(NFeSaveTest, AnEmptySequenceWritesAndSendsNothing)
{
    Produto({"1"});
    // A sequence of a single blank gives no number to start from, so the save stops before any
    // insert.
    Ini(QStringLiteral("SEQNFE= \r\n"));
    auto frm = NovaNota();
    Item(*frm, "1", "1", "");
    Salva(*frm, {{QStringLiteral("ERRO AO CARREGAR SEQUENCIAS\rVERIFIQUE O PARAMETRO DAS SEQUENCIAS"), mrOk}});
    EXPECT_TRUE(frm->edNota->text().isEmpty());
    EXPECT_TRUE(envios.empty());
    // The two counts are joined as text, so "00" means no header and no item.
    EXPECT_EQ(Isql("select count(*) from ARQ_SAI").trimmed() + Isql("select count(*) from ARQ_SAI1").trimmed(), "00");
}

TEST_F(NFeSaveTest, ALockLeftTakenIsQuestionedAfterTwentyTicks)
{
    Produto({"1"});
    Produto({"2"});
    for (const TModalResult resposta : {mrNo, mrYes}) {
        SCOPED_TRACE(resposta);
        // Each round starts again with the lock taken and the sequence at 000041, so both are
        // expected to issue number 42.
        Ini(QStringLiteral("SEQNFE=000041\r\nEMUSO=1\r\n"));
        envios.clear();
        auto frm = NovaNota();
        Item(*frm, resposta == mrNo ? "1" : "2", "1", "");
        if (resposta == mrYes) {
            // Another copy releases the lock once this one has waited a while, input given back.
            QTimer libera;
            QObject::connect(&libera, &QTimer::timeout, [&] {
                // Lets go only after the question has been answered and the wait resumed with
                // input free. From tick 25 on, the lock is opened and the next tick can take it.
                if (frm->timerLiberar >= 25 && !TInputBlock::Active() && frm->tSalvaNF->isActive()) {
                    TMemIniFile f(ini);
                    f.WriteString("NF", "EMUSO", "0");
                    f.UpdateFile();
                    libera.stop();
                }
            });
            // Started before the save, because Salva does not return until the wait is over.
            libera.start(1);
            Salva(*frm, {{QStringLiteral("TEM OUTRO USUARIO EMITINDO NFE?"), mrYes}, {kGerada, mrOk}});
            EXPECT_GE(frm->timerLiberar, 25);
        } else {
            Salva(*frm, {{QStringLiteral("TEM OUTRO USUARIO EMITINDO NFE?"), mrNo}, {kGerada, mrOk}});
            // With No, the save happens within the tick that asked, so the count stays at 20.
            EXPECT_EQ(frm->timerLiberar, 20);
        }
        EXPECT_EQ(envios, (std::vector<std::pair<int, bool>>{{42, false}}));
        EXPECT_EQ(Chave("SEQNFE"), "000042");
        // Both rounds issue 000042, so the first header must go before the second is inserted.
        Exec("delete from ARQ_SAI");
    }
}

TEST_F(NFeSaveTest, SendingNormallyOrInContingency)
{
    auto frm = Janela();
    // The send is called directly, without a save, and needs only the number in this field.
    frm->edNota->setText("000042");
    struct Caso {
        QString status;   // empty: unreachable
        TModalResult resposta;   // to the contingency question; mrNone: not asked
        bool contingencia;
    };
    // The status is accepted with or without accents. A service out of reach and one that reports
    // a stoppage both bring the question, and a No still sends in the normal form.
    const Caso casos[] = {
        {QStringLiteral("Servico em Operacao"), mrNone, false},
        {QStringLiteral("Serviço em Operação"), mrNone, false},
        {QString(), mrYes, true},
        {QString(), mrNo, false},
        {QStringLiteral("Servico Paralisado Momentaneamente"), mrNo, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(Q(c.status) + " " + std::to_string(c.resposta));
        servico.motivo = c.status.isEmpty() ? std::nullopt : std::optional(c.status);
        envios.clear();
        servico.formas.clear();
        ScriptedBoxes boxes;
        if (c.resposta != mrNone)
            boxes.Expect(QStringLiteral("SISTEMA FORA DO AR\rDESEJA ENVIAR NFE EM CONTIGENCIA?"),
                         QStringLiteral("ATENÇÃO"), c.resposta);
        if (c.contingencia)
            boxes.Expect(QStringLiteral("NOTA SERA EMITIDA EM MODO CONTIGENCIA\rTRANSMITIR NFCE DENTRO DE 24HS"),
                         ApplicationTitle());
        boxes.Expect(c.contingencia ? kGeradaContingencia : kGerada, ApplicationTitle());
        frm->pEnviaNFe();
        EXPECT_EQ(envios, (std::vector<std::pair<int, bool>>{{42, c.contingencia}}));
        // In contingency the service is set offline and then put back to normal; otherwise only
        // the final reset is seen.
        const auto esperadas = c.contingencia ? std::vector{pcnConversao::teOffLine, pcnConversao::teNormal}
                                              : std::vector{pcnConversao::teNormal};
        EXPECT_EQ(servico.formas, esperadas);
    }
}

// Guards the release on every path: a database error in the middle of a save.
TEST_F(NFeSaveTest, ADatabaseErrorMidSaveReleasesInputAndTheLock)
{
    Produto({"A"});
    Produto({"B"});
    auto frm = NotaAlterada();
    Exec("create exception E_ITENS_BLOQUEADOS 'ARQ_SAI1 BLOQUEADA'");
    // Saving an altered note deletes its stored items to write them again, so this trigger fails
    // the save after the header update has begun.
    Exec("create trigger T_ITENS_BLOQUEADOS for ARQ_SAI1 before delete as begin exception E_ITENS_BLOQUEADOS; end");
    {
        // The error box has no scripted entry, so the script answers it by itself and its text is
        // checked afterwards.
        TBoxScript caixas(TBoxScript::OthersAnswered);
        caixas.Expect(QStringLiteral("DESEJA SALVAR NFe?"), QStringLiteral("ATENÇÃO"), mrYes);
        frm->pnlTotais->setEnabled(true);
        frm->edNumero->setFocus();
        QTest::keyClick(frm->edNumero, Qt::Key_Tab);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !frm->tSalvaNF->isActive(); }, 10000));
        // Exactly two boxes, the save question and the error: no question or result of a send came
        // after them.
        ASSERT_EQ(caixas.Texts().size(), 2u) << Q(caixas.Texts().join(" | "));
        EXPECT_TRUE(caixas.Texts()[1].contains("ARQ_SAI1 BLOQUEADA")) << Q(caixas.Texts()[1]);
    }
    // The trigger goes first, as the exception cannot be dropped while the trigger still uses it.
    Exec("drop trigger T_ITENS_BLOQUEADOS");
    Exec("drop exception E_ITENS_BLOQUEADOS");
    EXPECT_FALSE(TInputBlock::Active());
    EXPECT_FALSE(frm->pnlAvisoGravacao->isVisible());
    EXPECT_FALSE(frm->pnlDados->isEnabled());
    EXPECT_EQ(Chave("EMUSO"), "0");
    // The exception leaves pSalvaNF before pEnviaNFe is reached.
    EXPECT_TRUE(envios.empty());
    // Nothing of the stored items or the stock was lost.
    EXPECT_EQ(Isql("select count(*) from ARQ_SAI1").trimmed(), "2");
}

TEST_F(NFeSaveTest, TheSequencePanel)
{
    auto frm = Janela();
    frm->P1Click();
    EXPECT_EQ(frm->edSeqNFe->text(), "000041");
    EXPECT_TRUE(frm->edSeqNFe->hasFocus());
    frm->edSeqNFe->setText("41");
    frm->chValidEst->setChecked(true);
    Clica(frm->spAtuSeqNFe);
    EXPECT_FALSE(frm->pnlSequencia->isVisible());
    // The sequence is stored as typed, without being filled up to six digits.
    EXPECT_EQ(Chave("SEQNFE"), "41");
    EXPECT_EQ(Chave("VALID_EST"), "1");
}

// Quantities typed in the Brazilian form store the same rows under every
// locale (ctest runs the window tests under C.UTF-8, en_US.UTF-8 and
// pt_BR.UTF-8): the field takes digits and the comma, so the thousands dot
// typed is dropped.
TEST_F(NFeSaveTest, TypedQuantitiesStoreTheSameRowsUnderEveryLocale)
{
    const char *const codigos[] = {"1", "2", "3", "4"};
    // The stock is raised to 10000 so that the third item's 1234,5 units are available.
    for (const char *codigo : codigos)
        Produto({.codigo = codigo, .estoque = 10000});
    auto frm = NovaNota();
    const char *const typed[] = {"2", "2,5", "1.234,5", "0,80"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(typed[i]);
        Item(*frm, QString::fromLatin1(codigos[i]), QString::fromLatin1(typed[i]), QString());
    }
    // The grid shows the number and not the typing: the thousands dot is gone and "0,80" has lost
    // its last zero.
    EXPECT_EQ((QStringList{Campo(*frm, 1, "QTDE_VEND"), Campo(*frm, 2, "QTDE_VEND"), Campo(*frm, 3, "QTDE_VEND"), Campo(*frm, 4, "QTDE_VEND")}),
              (QStringList{"2", "2,5", "1234,5", "0,8"}));
    Salva(*frm, {{kGerada, mrOk}});
    // The third row shows that the dot was not read as a decimal point: 1234.5 x 10 = 12345.00,
    // with 18% ICMS of 2222.10.
    EXPECT_EQ(Linhas("select seq, qtd, unitario, total, icm from ARQ_SAI1 order by seq"),
              "1.00 2.000000 10.000000 20.00 3.60\n"
              "2.00 2.500000 10.000000 25.00 4.50\n"
              "3.00 1234.500000 10.000000 12345.00 2222.10\n"
              "4.00 0.800000 10.000000 8.00 1.44");
    // 20 + 25 + 12345 + 8 = 12398.00, and the items' ICMS adds up to 2231.64, which is also 18% of
    // that total.
    EXPECT_EQ(Linhas("select BA_ICM, VR_ICM, TPRODU from ARQ_SAI"), "12398.00 2231.64 12398.00");
}
