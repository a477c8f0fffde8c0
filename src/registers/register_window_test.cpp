/*
 * Drives the customer, supplier, carrier and CFOP registers with a user's clicks and keys, then
 * checks both the widgets and what reached the Firebird tables and the settings file. The three
 * registers built on TfrmCadastro share loops over Tipo: Nova makes the window, Tabela names its
 * table and Confere compares its widgets with a state. The order of clicks matters, because a
 * disabled button ignores them: LIMPAR or a successful GRAVAR has to bring a window back to idle
 * before NOVO or CONSULTAR works again. Boxes and modal windows are scripted before the action
 * that raises them.
 */
#include "registers/frm_cad_cfop.h"
#include "registers/frm_cad_cliente.h"
#include "registers/frm_cad_fornec.h"
#include "registers/frm_cad_trans.h"
#include "registers/register_codes.h"
#include "registers/register_windows.h"
#include "registers/registers_test_support.h"

#include "fiscal/core/ini_file.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/grid/db_grid.h"
#include "platform/ui/modal_windows.h"
#include "platform/ui/window_registry.h"

#include <QComboBox>

#include <memory>

namespace {

enum class Tipo { Cliente, Fornecedor, Transportadora };

// Returns the window through its base class, so one test body can drive all three registers. Only
// one case runs, so p is moved from once; the null return is reached only by a value outside the
// enum.
std::unique_ptr<TfrmCadastro> Nova(Tipo t, TPrincipalCadastro p)
{
    switch (t) {
    case Tipo::Cliente: return std::make_unique<TfrmCadCliente>(std::move(p));
    case Tipo::Fornecedor: return std::make_unique<TfrmCadFornec>(std::move(p));
    case Tipo::Transportadora: return std::make_unique<TfrmCadTrans>(std::move(p));
    }
    return nullptr;
}

const char *Tabela(Tipo t)
{
    // The customer and carrier tables differ only in their last letter, ARQCLIC and ARQCLIT.
    return t == Tipo::Cliente ? "ARQCLIC" : t == Tipo::Fornecedor ? "ARQFOR" : "ARQCLIT";
}

// What a state enables, as the register design's table gives it.
struct Esperado {
    const char *estado;
    // The initializers below are positional, so the order here must stay in step with them: six
    // buttons, then the code, the name and the data fields.
    bool novo, editar, gravar, consultar, limpar, fechar, codigo, nome, dados;
};

// Checks a sample of named widgets first, then sweeps the data panel, so that an edit found in
// just one of the registers is covered without being named here.
void Confere(TfrmCadastro &f, const Esperado &e, const char *janela)
{
    const std::pair<QWidget *, bool> itens[] = {
        {f.btNovo, e.novo},         {f.btEditar, e.editar}, {f.btGravar, e.gravar},
        {f.btConsultar, e.consultar}, {f.btLimpar, e.limpar}, {f.btFechar, e.fechar},
        {f.edCodCli, e.codigo},     {f.edNomeCli, e.nome},  {f.edNomeFan, e.dados},
        {f.cbUF, e.dados},          {f.edCep, e.dados},     {f.edInscMuni, e.dados},
    };
    for (const auto &[w, ligado] : itens) {
        // A button is named in the failure text by its caption; an edit or combo has none to show,
        // so its address stands in.
        const QString nome = qobject_cast<QPushButton *>(w) ? static_cast<QPushButton *>(w)->text()
                                                             : QString::number(reinterpret_cast<quintptr>(w));
        EXPECT_EQ(w->isEnabled(), ligado) << janela << " " << e.estado << ": " << nome.toStdString();
    }
    // Only edits directly on pnlDados follow the data flag. The code and name edits have flags of
    // their own, and the line edit inside the editable cbUF is a child of the combo, so it is
    // passed over.
    for (QLineEdit *extra : f.findChildren<QLineEdit *>()) {
        if (extra->parentWidget() == f.pnlDados) {
            EXPECT_EQ(extra->isEnabled(), e.dados) << janela << " " << e.estado;
        }
    }
}

} // namespace

// The code proposal reads the register's own counter, skips codes in use, and
// the store of the new record writes the counter back, leaving the others alone.
TEST_F(RegistersTest, CodeProposalFromEachRegistersCounter)
{
    struct Caso {
        Tipo tipo;
        const char *ini;       // the settings file; "" for none
        const char *usados;    // codes present, separated by ","
        const char *proposto;
        const char *contador;  // the counter's section and key
        // The counter expected after the store is the number of the code just used, not the next
        // free one: proposing 00044 leaves 44.
        int gravado;
    };
    // In the first case the counter stands at 41 and codes 42 and 43 are taken, so 44 is proposed.
    // The last has 3 with 4 and 6 taken: the search stops at the first gap, 5, and does not go
    // past the highest code. With no settings file the count starts at 1.
    const Caso casos[] = {
        {Tipo::Cliente, "[SEQ_CLI]\r\nSEQ_CLI=41\r\n[SEQ_FOR]\r\nSEQ_FOR=7\r\n", "00042,00043", "00044", "SEQ_CLI", 44},
        {Tipo::Cliente, "", "", "00001", "SEQ_CLI", 1},
        {Tipo::Fornecedor, "[SEQ_CLI]\r\nSEQ_CLI=41\r\n[SEQ_FOR]\r\nSEQ_FOR=7\r\n", "00008", "00009", "SEQ_FOR", 9},
        {Tipo::Transportadora, "[SEQ_TRANS]\r\nSEQ_TRANS=3\r\n[SEQ_CLI]\r\nSEQ_CLI=41\r\n", "00004,00006", "00005",
         "SEQ_TRANS", 5},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.proposto);
        // SetUp empties the tables once per test, not once per case, so each pass clears them
        // itself; a row left from the case before would shift the proposed code.
        for (const char *t : {"ARQCLIC", "ARQFOR", "ARQCLIT"})
            Exec(QStringLiteral("delete from ") + QLatin1String(t));
        QFile::remove(Ini());
        if (*c.ini)
            EscreveIni(QString::fromLatin1(c.ini));
        // These rows carry the name OUTRO, so the count after the store, which asks for NOVO
        // CADASTRO, cannot match one of them.
        for (const QString &u : QString::fromLatin1(c.usados).split(u',', Qt::SkipEmptyParts))
            Exec(QStringLiteral("insert into %1 (CODIGO, COMERC) values ('%2', 'OUTRO')").arg(Tabela(c.tipo), u));
        // Read before the window opens, to hold the counters as they stood before the store.
        const TMemIniFile antes(Ini());

        auto frm = Nova(c.tipo, Principal());
        Mostrar(*frm);
        Clica(frm->btNovo);
        EXPECT_EQ(Foco(), frm->edCodCli);
        EXPECT_EQ(Q(frm->edCodCli->text()), Q(QString(c.proposto)));
        // The proposal is wholly selected, so a user who wants another code just types over it.
        EXPECT_EQ(frm->edCodCli->selectedText(), frm->edCodCli->text());
        Digita(frm->edNomeCli, "NOVO CADASTRO", false);
        Clica(frm->btGravar);
        EXPECT_EQ(frm->Estado(), TEstadoCadastro::Ocioso);

        // Conta drops the test's connection and counts through isql-fb, so the row has to be
        // committed and not merely visible to the window's own queries.
        EXPECT_EQ(Conta(Tabela(c.tipo), QStringLiteral("CODIGO = '%1' and COMERC = 'NOVO CADASTRO'").arg(c.proposto)), 1);
        const TMemIniFile depois(Ini());
        const QString contador = QString::fromLatin1(c.contador);
        // The default of -1 tells a missing key from a counter of 0.
        EXPECT_EQ(depois.ReadInteger(contador, contador, -1), c.gravado);
        for (const char *outro : {"SEQ_CLI", "SEQ_FOR", "SEQ_TRANS"}) {
            if (contador != QLatin1String(outro)) {
                // A counter absent before must still be absent: both reads then give -1, and a key
                // created by mistake would differ.
                EXPECT_EQ(depois.ReadInteger(outro, outro, -1), antes.ReadInteger(outro, outro, -1)) << outro;
            }
        }
    }
}

// The buttons and fields of each state, in the three registers of the design.
TEST_F(RegistersTest, EachStateEnablesItsButtonsAndFields)
{
    // Idle is the one state that offers NOVO, CONSULTAR and FECHAR; the other four offer LIMPAR as
    // the way back.
    const Esperado ocioso{"idle", true, false, false, true, false, true, false, false, false};
    const Esperado consulta{"search", false, false, false, false, true, false, true, true, false};
    // Found differs from search only in EDITAR, so a row must be on show before it can be edited.
    const Esperado achado{"found", false, true, false, false, true, false, true, true, false};
    const Esperado novo{"new", false, false, true, false, true, false, true, true, true};
    // Editing opens the same fields as a new record except the code, which identifies the stored
    // row.
    const Esperado edicao{"edit", false, false, true, false, true, false, false, true, true};
    for (Tipo t : {Tipo::Cliente, Tipo::Fornecedor, Tipo::Transportadora}) {
        // The code is stored as five digits, while the search below types only 42 and relies on
        // the window to pad it.
        Exec(QStringLiteral("insert into %1 (CODIGO, COMERC) values ('00042', 'ANA')").arg(Tabela(t)));
        auto frm = Nova(t, Principal());
        const char *nome = Tabela(t);
        Mostrar(*frm);
        Confere(*frm, ocioso, nome);
        Clica(frm->btConsultar);
        Confere(*frm, consulta, nome);
        EXPECT_EQ(Foco(), frm->edCodCli);
        Digita(frm->edCodCli, "42");
        Confere(*frm, achado, nome);
        Clica(frm->btEditar);
        Confere(*frm, edicao, nome);
        EXPECT_EQ(Foco(), frm->edNomeCli);
        // novoReg tells the two entry states apart, since both enable GRAVAR: false after EDITAR,
        // true after NOVO, and false again once LIMPAR abandons the entry.
        EXPECT_FALSE(frm->novoReg);
        Clica(frm->btLimpar);
        Confere(*frm, ocioso, nome);
        EXPECT_TRUE(frm->edNomeCli->text().isEmpty());
        // Clearing puts the state list on its first entry, not on -1, which is what a stored state
        // missing from the list gives.
        EXPECT_EQ(frm->cbUF->currentIndex(), 0);
        Clica(frm->btNovo);
        Confere(*frm, novo, nome);
        EXPECT_TRUE(frm->novoReg);
        Clica(frm->btLimpar);
        Confere(*frm, ocioso, nome);
        EXPECT_FALSE(frm->novoReg);
    }

    TfrmCadCFOP cfop(Principal());
    Mostrar(cfop);
    // The CFOP register is checked for two conditions only, with two opposite groups of buttons.
    // CONSULTAR leads to the same one as NOVO, so GRAVAR is enabled during a search too, unlike in
    // the other registers.
    const auto confereCFOP = [&](bool entrada) {
        for (QPushButton *b : {cfop.btNovo, cfop.btConsultar, cfop.btFechar})
            EXPECT_EQ(b->isEnabled(), !entrada) << b->text().toStdString();
        for (QPushButton *b : {cfop.btGravar, cfop.btLimpar})
            EXPECT_EQ(b->isEnabled(), entrada) << b->text().toStdString();
        for (QLineEdit *e : {cfop.edCFOP, cfop.edNatuCFOP, cfop.edTR, cfop.edIP})
            EXPECT_EQ(e->isEnabled(), entrada);
    };
    confereCFOP(false);
    Clica(cfop.btNovo);
    confereCFOP(true);
    EXPECT_EQ(Foco(), cfop.edCFOP);
    Clica(cfop.btLimpar);
    confereCFOP(false);
    Clica(cfop.btConsultar);
    confereCFOP(true);
}

// Principal(true) sets cadImport. The flag blocks NOVO for customers alone, and the refusal has to
// come before any state change or code proposal, so the window is still idle with an empty code.
TEST_F(RegistersTest, NewCustomersAreRefusedWhileRegistersAreImportedOthersNot)
{
    {
        // The script's scope ends before the supplier and carrier windows open, as those are
        // expected to raise no box.
        ScriptedBoxes boxes;
        boxes.Expect("Cadastros Novos Apenas no ZODEDU DEVURERAZ!", ApplicationTitle());
        TfrmCadCliente frm(Principal(true));
        Mostrar(frm);
        Clica(frm.btNovo);
        EXPECT_EQ(frm.Estado(), TEstadoCadastro::Ocioso);
        EXPECT_FALSE(frm.novoReg);
        EXPECT_TRUE(frm.edCodCli->text().isEmpty());
    }
    for (Tipo t : {Tipo::Fornecedor, Tipo::Transportadora}) {
        auto frm = Nova(t, Principal(true));
        Mostrar(*frm);
        Clica(frm->btNovo);
        EXPECT_EQ(frm->Estado(), TEstadoCadastro::Novo) << Tabela(t);
        // The tables are empty and the test's new home folder holds no settings file, so the first
        // code is proposed.
        EXPECT_EQ(Q(frm->edCodCli->text()), Q(QString("00001")));
    }
}

// By code, by a name of three rows (the pick list), and by a name with a quote.
TEST_F(RegistersTest, SearchesByCodeAndNameAndThePickList)
{
    // Three of the four names contain SILVA, at the start, in the middle and inside a longer word,
    // so a search on it must match anywhere in the name. OUTRA LOJA is there to be left out.
    Exec("insert into ARQCLIC (CODIGO, COMERC, UF) values ('00042', 'MERCADO SILVA', 'MG')");
    Exec("insert into ARQCLIC (CODIGO, COMERC, UF) values ('00043', 'SILVA E FILHOS', 'SP')");
    Exec("insert into ARQCLIC (CODIGO, COMERC, UF) values ('00050', 'PADARIA SILVANA', 'RJ')");
    Exec("insert into ARQCLIC (CODIGO, COMERC, UF) values ('00051', 'OUTRA LOJA', 'RJ')");
    TfrmCadCliente frm(Principal());
    Mostrar(frm);
    Clica(frm.btConsultar);
    Digita(frm.edCodCli, "42");
    EXPECT_EQ(Q(frm.edCodCli->text()), Q(QString("00042")));
    EXPECT_EQ(Q(frm.edNomeCli->text()), Q(QString("MERCADO SILVA")));
    EXPECT_EQ(Q(frm.cbUF->currentText()), Q(QString("MG")));
    EXPECT_TRUE(frm.btEditar->isEnabled());
    EXPECT_EQ(Foco(), frm.edNomeCli);   // Enter went on
    // Home moves the cursor and leaves the text alone, so it is the key press itself, not a
    // changed name, that withdraws the found row.
    QTest::keyClick(frm.edNomeCli, Qt::Key_Home);
    EXPECT_FALSE(frm.btEditar->isEnabled()) << "any key in the name disables EDITAR";

    Digita(frm.edCodCli, "99");   // none: the focus stays
    EXPECT_EQ(Foco(), frm.edCodCli);
    EXPECT_FALSE(frm.btEditar->isEnabled());

    Digita(frm.edNomeCli, "SILVA");
    // An assertion, because the steps below send their keys to the list and mean nothing without
    // it.
    ASSERT_TRUE(frm.dbListaCliente->isVisible());
    EXPECT_EQ(Foco(), frm.dbListaCliente);
    EXPECT_EQ(frm.dbListaCliente->height(), 160);
    EXPECT_EQ(frm.cdsLista.RecordCount(), 3);
    EXPECT_FALSE(frm.btEditar->isEnabled());
    Screenshot(frm, "cadastro_cliente_lista.png");
    frm.cdsLista.First();
    EXPECT_EQ(Q(frm.cdsLista.FieldByName("COMERC").AsString()), Q(QString("MERCADO SILVA")));  // by name
    // The second row tells the order by name from the order by code: by name it is PADARIA
    // SILVANA, 00050, while by code it would be 00043.
    frm.cdsLista.Next();
    frm.dbListaCliente->Refresh();
    Tecla(Qt::Key_Return);
    EXPECT_FALSE(frm.dbListaCliente->isVisible());
    EXPECT_EQ(Foco(), frm.edNomeCli);
    EXPECT_EQ(Q(frm.edCodCli->text()), Q(QString("00050")));
    EXPECT_EQ(Q(frm.edNomeCli->text()), Q(QString("PADARIA SILVANA")));
    // Picking a row fills in the code and name but does not count as found; EDITAR waits for the
    // search that the next Enter makes.
    EXPECT_FALSE(frm.btEditar->isEnabled());
    Tecla(Qt::Key_Return);   // the name searches again: now one row
    EXPECT_FALSE(frm.dbListaCliente->isVisible());
    EXPECT_TRUE(frm.btEditar->isEnabled());
    Digita(frm.edNomeCli, "SILVA");
    ASSERT_TRUE(frm.dbListaCliente->isVisible());
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(frm.dbListaCliente->isVisible());
    EXPECT_EQ(Foco(), frm.edNomeCli);
    EXPECT_TRUE(frm.isVisible()) << "Esc closes no register";

    // A quote in the name: stored, found and stored again.
    Clica(frm.btLimpar);
    Clica(frm.btNovo);
    Digita(frm.edNomeCli, QStringLiteral("D'ÁVILA & CIA"), false);
    Clica(frm.btGravar);
    // The doubled quote is SQL's way to write one quote inside a literal, so the stored name holds
    // a single one.
    EXPECT_EQ(Conta("ARQCLIC", QStringLiteral("COMERC = 'D''ÁVILA & CIA'")), 1);
    Clica(frm.btConsultar);
    Digita(frm.edNomeCli, QStringLiteral("D'ÁV"));
    EXPECT_EQ(Q(frm.edNomeCli->text()), Q(QStringLiteral("D'ÁVILA & CIA")));
    // The rows above start at 00042 and there is no counter yet, so the new customer got 00001.
    EXPECT_EQ(Q(frm.edCodCli->text()), Q(QString("00001")));
    ASSERT_TRUE(frm.btEditar->isEnabled());
    Clica(frm.btEditar);
    Digita(frm.edNomeFan, QStringLiteral("O'BRIEN"), false);
    Clica(frm.btGravar);
    EXPECT_EQ(Q(Linhas("select FANTASI from ARQCLIC where CODIGO = '00001'")), Q(QStringList{"O'BRIEN"}));
    // Four inserted rows and one new customer: storing after EDITAR changed the row in place and
    // added none.
    EXPECT_EQ(Conta("ARQCLIC"), 5);
}

// Stored CEP and phone of bare digits show in their masks; states by entry or as typed.
TEST_F(RegistersTest, FillingShowsCepAndPhoneInTheirFormsAndStatesAsStored)
{
    Exec("insert into ARQCLIC (CODIGO, COMERC, CEP, FONE, UF, CGC) "
         "values ('00007', 'ANA', '12345678', '31988887777', 'MA', '12345678000195')");
    TfrmCadCliente frm(Principal());
    Mostrar(frm);
    Clica(frm.btConsultar);
    Digita(frm.edCodCli, "7");
    EXPECT_EQ(Q(MaskedText(frm.edCep)), Q(QString("12345-678")));
    EXPECT_EQ(Q(MaskedText(frm.edTelefone)), Q(QString("(31)988887777")));
    EXPECT_EQ(Q(frm.cbUF->currentText()), Q(QString("MA")));
    EXPECT_EQ(frm.cbUF->currentIndex(), EntradasUF().indexOf("MA"));
    Clica(frm.btEditar);
    // The old CNPJ is selected and replaced whole; false sends no Enter.
    Digita(frm.edCNPJ, "9a8.7", false);   // a CNPJ may hold letters: upper-cased, the point refused
    EXPECT_EQ(Q(frm.edCNPJ->text()), Q(QString("9A87")));
    frm.cbUF->setFocus();
    // Selecting the text makes the typed letters replace MA instead of joining it.
    frm.cbUF->lineEdit()->selectAll();
    QTest::keyClicks(frm.cbUF, "XX");
    Screenshot(frm, "cadastro_cliente.png");
    Clica(frm.btGravar);
    // The row began with bare digits; storing it writes the CEP and phone back with their
    // separators. XX is stored as typed although the list has no such state.
    EXPECT_EQ(Q(Linhas("select CEP, FONE, UF, CGC from ARQCLIC")), Q(QStringList{"12345-678|(31)988887777|XX|9A87"}));

    Clica(frm.btConsultar);
    Digita(frm.edCodCli, "7");
    EXPECT_EQ(frm.cbUF->currentIndex(), -1);   // no such entry
    EXPECT_TRUE(frm.cbUF->currentText().isEmpty());
}

TEST_F(RegistersTest, AFailedStoreKeepsTheFormAndCarriersKeepTheirPlate)
{
    {
        ScriptedBoxes boxes;
        boxes.ExpectFailure("Erro ao Gravar CLIENTE", ApplicationTitle());
        TfrmCadCliente frm(Principal());
        Mostrar(frm);
        Clica(frm.btNovo);
        Digita(frm.edNomeCli, "ANA", false);
        Digita(frm.edNumero, "1234567", false);   // the field takes 10, the column 6
        Clica(frm.btGravar);
        // The failed store leaves the window in the new state with its text, so the user can
        // correct the one field and press GRAVAR again.
        EXPECT_EQ(frm.Estado(), TEstadoCadastro::Novo);
        EXPECT_EQ(Q(frm.edNomeCli->text()), Q(QString("ANA")));
        EXPECT_EQ(Q(frm.edNumero->text()), Q(QString("1234567")));
        EXPECT_EQ(Conta("ARQCLIC"), 0);
        EXPECT_FALSE(QFile::exists(Ini())) << "the counter is written only by a store";
    }
    TfrmCadTrans frm(Principal());
    Mostrar(frm);
    Clica(frm.btNovo);
    Digita(frm.edNomeCli, "TRANSPORTES RAPIDO", false);
    Digita(frm.edPlaca, "ABC1234SP", false);
    // The edit accepts all 21 characters, in upper case, and it is the store that fails; the same
    // name cut to 20 goes through below.
    Digita(frm.edContato, "joaquim da silva xavi", false);  // 21 characters
    EXPECT_EQ(Q(frm.edContato->text()), Q(QString("JOAQUIM DA SILVA XAVI")));
    {
        // The script covers this one failing store; the corrected store further down should raise
        // no box.
        ScriptedBoxes boxes;
        boxes.ExpectFailure("Erro ao Gravar TRANSPORTADORA", ApplicationTitle());
        Clica(frm.btGravar);
    }
    EXPECT_EQ(frm.Estado(), TEstadoCadastro::Novo);
    EXPECT_EQ(Conta("ARQCLIT"), 0);
    Digita(frm.edContato, "JOAQUIM DA SILVA XAV", false);   // 20
    Screenshot(frm, "cadastro_transportadora.png");
    Clica(frm.btGravar);
    // Only ABC1234SP was typed: the mask supplies the dash and the slash, and they are stored with
    // it.
    EXPECT_EQ(Q(Linhas("select CODIGO, PLACA, CONTATO from ARQCLIT")),
              Q(QStringList{"00001|ABC-1234/SP|JOAQUIM DA SILVA XAV"}));
    Clica(frm.btConsultar);
    Digita(frm.edCodCli, "1");
    EXPECT_EQ(Q(MaskedText(frm.edPlaca)), Q(QString("ABC-1234/SP")));
    EXPECT_EQ(Q(frm.edContato->text()), Q(QString("JOAQUIM DA SILVA XAV")));
}

// A Mercosul plate typed by keys is stored whole in the register's form
// (isql-fb) and shown again; a plate without its state, or of neither form,
// is refused on leaving the field and by "GRAVAR".
TEST_F(RegistersTest, AMercosulPlateIsStoredWholeAndAnIncompleteOneRefused)
{
    TfrmCadTrans frm(Principal());
    Mostrar(frm);
    Clica(frm.btNovo);
    Digita(frm.edNomeCli, "TRANSPORTES MERCOSUL", false);
    Digita(frm.edPlaca, "abc1d23sp", false);
    // Tab is what makes the field check its plate; a complete one lets the focus go without a box.
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(Q(MaskedText(frm.edPlaca)), Q(QString("ABC-1D23/SP")));
    Screenshot(frm, "cadastro_transportadora_mercosul.png");
    Clica(frm.btGravar);
    EXPECT_EQ(frm.Estado(), TEstadoCadastro::Ocioso);
    EXPECT_EQ(Conta("ARQCLIT", "CODIGO = '00001' and PLACA = 'ABC-1D23/SP'"), 1);
    Clica(frm.btConsultar);
    Digita(frm.edCodCli, "1");
    EXPECT_EQ(Q(MaskedText(frm.edPlaca)), Q(QString("ABC-1D23/SP")));

    // The search left a row on show, and NOVO is disabled in that state.
    Clica(frm.btLimpar);
    // The first plate lacks its state, the second is one letter short, and the third has a letter
    // in the sixth place, where both the old and the Mercosul form have a digit.
    for (const char *placa : {"ABC1D23", "AB1D23SP", "ABC1DD3SP"}) {
        SCOPED_TRACE(placa);
        Clica(frm.btNovo);
        Digita(frm.edNomeCli, "OUTRA", false);
        {
            ScriptedBoxes boxes;
            boxes.Expect(kPlacaCadastroInvalida, ApplicationTitle());
            Digita(frm.edPlaca, placa, false);
            Tecla(Qt::Key_Tab);
            EXPECT_EQ(Foco(), frm.edPlaca);
        }
        ScriptedBoxes boxes;
        boxes.ExpectFailure("Erro ao Gravar TRANSPORTADORA", ApplicationTitle());
        // Called directly, since a click can take the focus out of the plate field and set off the
        // check made on leaving it, for which no box is scripted here.
        frm.btGravarClick();
        // The one row is the plate stored in the first half of the test.
        EXPECT_EQ(Conta("ARQCLIT"), 1);
        frm.btLimparClick();
    }
}

TEST_F(RegistersTest, ScreenshotsOfTheSupplierAndCfopRegisters)
{
    Exec("insert into ARQFOR (CODIGO, COMERC, FANTASI, ENDERECO, NUMERO, BAIRRO, MUN, UF, CEP, FONE, CGC, IESTA) "
         "values ('00008', 'DISTRIBUIDORA CENTRAL LTDA', 'CENTRAL', 'RUA DAS FLORES', '120', 'CENTRO', "
         "'BELO HORIZONTE', 'MG', '30110-001', '(31)32223333', '12345678000195', '0620001230045')");
    TfrmCadFornec fornec(Principal());
    Mostrar(fornec);
    Clica(fornec.btConsultar);
    Digita(fornec.edCodCli, "8");
    // Confirms that the search filled the window before its picture is taken.
    EXPECT_EQ(Q(fornec.edCidade->text()), Q(QString("BELO HORIZONTE")));
    Screenshot(fornec, "cadastro_fornecedor.png");

    TfrmCadCFOP cfop(Principal());
    Mostrar(cfop);
    Clica(cfop.btNovo);
    Digita(cfop.edCFOP, "5102", false);
    Digita(cfop.edNatuCFOP, "VENDA DE MERCADORIA", false);
    Screenshot(cfop, "cadastro_cfop.png");
}

// The menu's way in: each register from the window registry, on the main window's queries.
TEST_F(RegistersTest, TheRegistersAreOfferedToTheMenu)
{
    Exec("insert into ARQFOR (CODIGO, COMERC) values ('00003', 'FORNECEDOR TRES')");
    // The function is called at each opening, and its true reaches every window; only the customer
    // script below expects a refusal because of it.
    RegistrarCadastros([this] { return Principal(true); });
    TModalScript modals;
    // The scripts are given in the order in which the loop below opens the windows.
    modals.Expect("TfrmCadCliente", [](QDialog &d) {
        ScriptedBoxes boxes;
        boxes.Expect("Cadastros Novos Apenas no ZODEDU DEVURERAZ!", ApplicationTitle());
        Clica(static_cast<TfrmCadCliente &>(d).btNovo);
        d.close();
    });
    modals.Expect("TfrmCadFornec", [](QDialog &d) {
        // The cast relies on the class name given to Expect matching the window that was opened.
        auto &f = static_cast<TfrmCadFornec &>(d);
        Clica(f.btConsultar);
        Digita(f.edCodCli, "3");
        EXPECT_EQ(Q(f.edNomeCli->text()), Q(QString("FORNECEDOR TRES")));
        // FECHAR is enabled only in the idle state, so the found row has to be cleared first or
        // the click would do nothing.
        Clica(f.btLimpar);
        Clica(f.btFechar);
    });
    modals.Expect("TfrmCadTrans", [](QDialog &d) { d.close(); });
    modals.Expect("TfrmCadCFOP", [](QDialog &d) { d.close(); });
    modals.Expect("TfrmCadProduto", [](QDialog &d) { d.close(); });
    modals.Expect("TfrmEntrada", [](QDialog &d) { d.close(); });
    for (const char *janela :
         {"TfrmCadCliente", "TfrmCadFornec", "TfrmCadTrans", "TfrmCadCFOP", "TfrmCadProduto", "TfrmEntrada"}) {
        EXPECT_TRUE(ShowRegisteredWindow(QString::fromLatin1(janela), nullptr)) << janela;
        UnregisterWindow(QString::fromLatin1(janela));
    }
    EXPECT_TRUE(modals.Failures().isEmpty()) << modals.Failures().join(u'\n').toStdString();
}
