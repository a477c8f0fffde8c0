/*
 * Drives the CFOP window through its fields and buttons and compares the focus, the texts and the
 * rows of COD_FIS with what is expected. The first test covers update against insert by counting
 * rows; the second covers the flag check, Esc and the digit filter. Message boxes are scripted,
 * with the expected text and title given before the step that opens them.
 */
#include "registers/frm_cad_cfop.h"
#include "registers/registers_test_support.h"

TEST_F(RegistersTest, CfopStoringAKnownCodeUpdatesItAndAddsNoRow)
{
    Exec("insert into COD_FIS (CODNO, NATU, TR, IP) values ('5102', 'VENDA', 'N', 'N')");
    TfrmCadCFOP frm(Principal());
    Mostrar(frm);
    Clica(frm.btNovo);
    Digita(frm.edCFOP, "5102");   // left: its row is shown
    EXPECT_EQ(Foco(), frm.edNatuCFOP);
    EXPECT_EQ(Q(frm.edNatuCFOP->text()), Q(QString("VENDA")));
    EXPECT_EQ(Q(frm.edTR->text()), Q(QString("N")));
    Digita(frm.edNatuCFOP, "venda de mercadoria");
    // Typed in lower case on purpose: the stored row below must hold a capital S.
    Digita(frm.edTR, "s");
    Clica(frm.btGravar);
    EXPECT_FALSE(frm.EmEntrada());
    EXPECT_EQ(Conta("COD_FIS"), 1);
    EXPECT_EQ(Q(Linhas("select CODNO, NATU, TR, IP from COD_FIS")), Q(QStringList{"5102|VENDA DE MERCADORIA|S|N"}));

    // "CONSULTAR" keeps the fields; a known code typed and left shows it; GRAVAR stores it back.
    Clica(frm.btConsultar);
    Digita(frm.edCFOP, "5102");
    EXPECT_EQ(Q(frm.edTR->text()), Q(QString("S")));
    Clica(frm.btGravar);
    EXPECT_EQ(Conta("COD_FIS"), 1);

    Clica(frm.btNovo);
    Digita(frm.edCFOP, "6102");
    Digita(frm.edNatuCFOP, "VENDA FORA DO ESTADO");
    Clica(frm.btGravar);
    EXPECT_EQ(Conta("COD_FIS"), 2);
    // Flags never typed are read back as empty, hence nothing after either bar.
    EXPECT_EQ(Q(Linhas("select NATU, TR, IP from COD_FIS where CODNO = '6102'")),
              Q(QStringList{"VENDA FORA DO ESTADO||"}));
}

TEST_F(RegistersTest, CfopFlagsAreSNOrEmptyAndEscGoesBack)
{
    TfrmCadCFOP frm(Principal());
    Mostrar(frm);
    Clica(frm.btNovo);
    {
        ScriptedBoxes boxes;
        boxes.Expect("DEVE SER INFORMADO S OU N", ApplicationTitle());
        Digita(frm.edTR, "x");
        EXPECT_EQ(Foco(), frm.edTR);
    }
    // The exit check trims the text, so the blank passes without a message and the focus moves on
    // to IP.
    Digita(frm.edTR, " ");   // a blank counts as empty
    EXPECT_EQ(Foco(), frm.edIP);
    {
        ScriptedBoxes boxes;
        boxes.Expect("DEVE SER INFORMADO S OU N", ApplicationTitle());
        Digita(frm.edIP, "1");
        EXPECT_EQ(Foco(), frm.edIP);
    }
    Digita(frm.edIP, "n");
    EXPECT_EQ(Q(frm.edIP->text()), Q(QString("N")));

    frm.edNatuCFOP->setFocus(Qt::MouseFocusReason);
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(Foco(), frm.edCFOP);
    EXPECT_TRUE(frm.isVisible());
    // The letter is dropped while typing and the digits around it close up to 123.
    Digita(frm.edCFOP, "12a3", false);
    EXPECT_EQ(Q(frm.edCFOP->text()), Q(QString("123")));
}
