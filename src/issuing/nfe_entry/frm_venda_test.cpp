#include "issuing/nfe_entry/frm_venda.h"

#include "issuing/tools/nfce_tools_test_support.h"
#include "platform/ui/edit_mask.h"

#include <QComboBox>
#include <QListWidget>

namespace {

// The NF-e entry window over the test program's database; the issuer in SP.
class NFeEntryTest : public NFCeToolsTest {
protected:
    void SetUp() override
    {
        NFCeToolsTest::SetUp();
        for (const char *t : {"ARQ_SAI", "ARQ_SAI1", "ITENS", "COD_FIS", "ARQCLIT"})
            Exec(QStringLiteral("delete from ") + QLatin1String(t));
        Exec("insert into ARQCLIC (CODIGO, COMERC, CGC, UF, IESTA, TIPO) values "
             "('00007', 'MERCADO SETE ', '11222333000181', 'RJ', '778899', 'A')");
        Exec("insert into ARQCLIC (CODIGO, COMERC, CGC, UF, TIPO) values ('00008', 'BLOQUEADO', '1', 'SP', 'B')");
        for (const char *c : {"5102', 'VENDA", "6102', 'VENDA FORA", "6108', 'VENDA NAO CONTRIB", "7101', 'EXPORT"})
            Exec(QStringLiteral("insert into COD_FIS (CODNO, NATU) values ('%1 ')").arg(QLatin1String(c)));
        Exec("insert into ARQCLIT (CODIGO, COMERC, CGC, PLACA) values ('00003', 'RAPIDO SUL', '99888777000166', "
             "'ABC-1234/SP')");
    }

    // A stored note of `itens` items, products P1 ... Pn with 10 in stock.
    static void NotaGravada(const QString &numero, const QString &proto, int itens)
    {
        Exec(QStringLiteral("insert into ARQ_SAI (NR_NF, CODIGO, CGC1, FIRMA, UF, DTEMI, DTENT, TBAND, MODELO, "
                            "FIL1, TIPAG, HORAS, COD, CGC3, FIRMA3, PLACA, VR_CONT, TPRODU, BA_ICM, VR_ICM, "
                            "BRUTO, FRETE, PROTO, ENTRE1) values ('%1', '00007', '11222333000181', 'MERCADO SETE ', "
                            "'RJ', '2026-03-02', '2026-03-03', '06', '55', '1', '14', '09:30', '6102', '', "
                            "'O PROPRIO', '', 123.45, 999.99, 100, 18, '1.5', '1', %2, 'LINHA UM')")
                 .arg(numero, proto.isEmpty() ? QStringLiteral("null") : u'\'' + proto + u'\''));
        for (int i = 1; i <= itens; ++i) {
            const QString cod = QStringLiteral("P%1").arg(i).rightJustified(13);
            Exec(QStringLiteral("insert into ITENS (CODIG, ESTOQUE) values ('%1', 10)").arg(cod));
            Exec(QStringLiteral("insert into ARQ_SAI1 (nr_nf, seq, codig, descr, qtd, unitario, total, cfop) "
                                "values ('%1', %2, '%3', 'PRODUTO %2', %2.1235, 2, 30, '6102')")
                     .arg(numero).arg(i).arg(cod));
        }
    }

    // "P1 10.0000" a line, as isql-fb reads them.
    static QString Estoques()
    {
        return Isql("select trim(CODIG), cast(ESTOQUE as numeric(12,4)) from ITENS order by CODIG")
            .replace(QRegularExpression(QStringLiteral(" +")), QStringLiteral(" "));
    }

    // The number typed in a toolbar mode, then Tab.
    static void AbreNota(TfrmVenda &frm, QPushButton *modo, const QString &numero)
    {
        Clica(modo);
        Digita(frm.edNota, numero);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<TfrmVenda> Janela(const QString &ufEmpresa = QStringLiteral("SP"))
    {
        auto frm = std::make_unique<TfrmVenda>(Con(), ufEmpresa);
        Mostrar(*frm);
        return frm;
    }
};

}  // namespace

TEST_F(NFeEntryTest, AlterOfANoteWithProtocolShowsItDisabled)
{
    NotaGravada("000012", "135260000000099", 2);
    auto frm = Janela();
    {
        ScriptedBoxes boxes;
        boxes.Expect(QStringLiteral("Nota com Protocolo!\rNão Pode ser Alterada!"), ApplicationTitle());
        AbreNota(*frm, frm->spAlterar, "12");
    }
    EXPECT_EQ(frm->edNota->text(), "000012");
    EXPECT_TRUE(frm->edNota->isReadOnly());
    EXPECT_TRUE(frm->opNota.isEmpty());
    EXPECT_EQ(frm->edNome->text(), "MERCADO SETE");
    EXPECT_FALSE(frm->pnlDados->isEnabled());
    EXPECT_FALSE(frm->edCod->isEnabled());
}

TEST_F(NFeEntryTest, UnknownNumberIsNotFoundInAlterAndConsult)
{
    auto frm = Janela();
    for (QPushButton *modo : {frm->spAlterar, frm->spConsultar}) {
        ScriptedBoxes boxes;
        boxes.Expect(QStringLiteral("Nota não Encontrada!"), ApplicationTitle());
        AbreNota(*frm, modo, "99");
        EXPECT_FALSE(frm->pnlDados->isEnabled());
        EXPECT_TRUE(frm->edNota->isReadOnly());
    }
}

TEST_F(NFeEntryTest, AlterLoadsTheNoteAsStoredAndKeepsItEditable)
{
    NotaGravada("000020", "", 4);
    auto frm = Janela();
    {
        ScriptedBoxes boxes;   // no box: the note opens for editing
        AbreNota(*frm, frm->spAlterar, "20");
    }
    EXPECT_TRUE(frm->pnlDados->isEnabled());
    EXPECT_EQ(frm->cdsItens.RecordCount(), 4);
    EXPECT_EQ(frm->seq, 4);   // a new item gets number 5
    EXPECT_EQ(frm->edInscEstadual->text(), "778899");   // by the customer search
    EXPECT_EQ(MaskedText(frm->edEmissao), "02/03/2026");
    EXPECT_EQ(MaskedText(frm->edSaida), "03/03/2026");
    EXPECT_EQ(MaskedText(frm->edHora), "09:30");
    EXPECT_EQ(frm->cbFormaPgto->currentIndex(), 9);   // 14: Duplicata Mercantil
    EXPECT_EQ(frm->edCFOP_DESC->text(), "VENDA FORA");
    EXPECT_EQ(frm->edDescTransp->text(), "O PROPRIO");
    EXPECT_EQ(frm->edPesoBruto->text(), "1,5");
    EXPECT_EQ(frm->cbFrete->currentIndex(), 1);
    EXPECT_EQ(frm->edAdic[0]->text(), "LINHA UM");
    // As stored, not recomputed from the items (4 x 30).
    EXPECT_EQ(frm->edTotProd->text().replace(u',', u'.'), "999.99");
    EXPECT_EQ(frm->edTotNota->text().replace(u',', u'.'), "123.45");
    frm->cdsItens.Last();
    EXPECT_EQ(frm->cdsItens.FieldByName("SEQ").AsInteger(), 4);
    EXPECT_DOUBLE_EQ(frm->cdsItens.FieldByName("QTDE_VEND").AsFloat(), 4.1235);
    EXPECT_EQ(frm->cdsItens.FieldByName("CFOP_DESC").AsString(), "VENDA FORA");
}

TEST_F(NFeEntryTest, DeletingGivesEachProductItsStoredQuantityBack)
{
    NotaGravada("000030", "", 3);
    auto frm = Janela();
    const QString antes = Estoques();
    {
        ScriptedBoxes boxes;
        boxes.Expect(QStringLiteral("DESEJA EXCKUIR NOTA?"), QStringLiteral("ATENÇÃO"), mrNo);
        AbreNota(*frm, frm->spExcluir, "30");
    }
    EXPECT_EQ(Estoques(), antes);
    EXPECT_EQ(Isql("select count(*) from ARQ_SAI1").trimmed(), "3");
    EXPECT_EQ(frm->edNome->text(), "MERCADO SETE");   // on view
    {
        ScriptedBoxes boxes;
        boxes.Expect(QStringLiteral("DESEJA EXCKUIR NOTA?"), QStringLiteral("ATENÇÃO"), mrYes);
        boxes.Expect(QStringLiteral("NOTA EXCLUIDA COM SUCESSO"), ApplicationTitle());
        AbreNota(*frm, frm->spExcluir, "30");
    }
    EXPECT_EQ(Estoques(), "P1 11.1235\nP2 12.1235\nP3 13.1235");
    EXPECT_EQ(Isql("select count(*) from ARQ_SAI").trimmed() + Isql("select count(*) from ARQ_SAI1").trimmed(), "00");
    EXPECT_TRUE(frm->edNome->text().isEmpty());
    EXPECT_FALSE(frm->pnlDados->isEnabled());
}

TEST_F(NFeEntryTest, ANoteWithProtocolIsNotDeleted)
{
    NotaGravada("000031", "135260000000100", 1);
    auto frm = Janela();
    {
        ScriptedBoxes boxes;
        boxes.Expect(QStringLiteral("Nota com Protocolo!\rNão Pode ser Excluida!"), ApplicationTitle());
        AbreNota(*frm, frm->spExcluir, "31");
    }
    EXPECT_EQ(Isql("select count(*) from ARQ_SAI1").trimmed(), "1");
}

TEST_F(NFeEntryTest, CustomerCodeIsSearchedWithFiveDigits)
{
    auto frm = Janela();
    Clica(frm->spIncluir);
    EXPECT_EQ(frm->edMOD->text(), "55");
    EXPECT_EQ(frm->edDescTransp->text(), "O PROPRIO");
    {
        ScriptedBoxes boxes;
        frm->edCod->setFocus();
        QTest::keyClicks(frm->edCod, "7");
        QTest::keyClick(frm->edCod, Qt::Key_Return);
    }
    EXPECT_EQ(frm->edCod->text(), "00007");
    EXPECT_EQ(frm->edNome->text(), "MERCADO SETE");
    EXPECT_EQ(frm->edUF->text(), "RJ");
    {
        ScriptedBoxes boxes;
        boxes.Expect(QStringLiteral("CLIENTE BLOQUEADO"), ApplicationTitle());
        frm->edCod->setFocus();
        frm->edCod->setText("8");
        QTest::keyClick(frm->edCod, Qt::Key_Return);
    }
    EXPECT_TRUE(frm->edCod->text().isEmpty());
    EXPECT_TRUE(frm->edNome->text().isEmpty());
}

TEST_F(NFeEntryTest, TheWindowIs1010PixelsWide)
{
    auto frm = Janela();
    Clica(frm->spIncluir);
    EXPECT_EQ(frm->width(), 1010);
    Foto(*frm, QStringLiteral("frm_venda"));
}

TEST_F(NFeEntryTest, CarrierIsTheIssuerItselfOrTheOneMatch)
{
    auto frm = Janela();
    Clica(frm->spIncluir);
    Digita(frm->edCodTransp, "");
    EXPECT_EQ(frm->edDescTransp->text(), "O PROPRIO");
    frm->edCodTransp->setFocus();
    Digita(frm->edCodTransp, "RAPIDO");
    EXPECT_EQ(frm->edCodTransp->text(), "00003");
    EXPECT_EQ(frm->edDescTransp->text(), "RAPIDO SUL");
    EXPECT_EQ(frm->edPlacaUFTransp->text(), "ABC-1234/SP");
    frm->edCodTransp->clear();
    Digita(frm->edCodTransp, "3");   // by its code
    EXPECT_EQ(frm->edDescTransp->text(), "RAPIDO SUL");
    frm->edCodTransp->clear();
    Digita(frm->edCodTransp, "NINGUEM");
    EXPECT_EQ(frm->edDescTransp->text(), "O PROPRIO");
    EXPECT_TRUE(frm->edCodTransp->hasFocus());
}
