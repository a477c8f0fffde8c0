// The controls of the NF-e entry window and their places.
#include "issuing/nfe_entry/frm_venda.h"

#include "data/vehicle_plate.h"
#include "issuing/builder/document_parts.h"
#include "issuing/nfe_entry/header_rules.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/grid/db_grid.h"
#include "platform/ui/window_helpers.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <span>
#include <tuple>

namespace {

// Read-only here stops typing but leaves the focus policy alone, so a field that Tab and the mouse
// should skip needs setFocusPolicy from the caller as well.
QLineEdit *Campo(QWidget *pai, const char *nome, bool somenteLeitura = false)
{
    auto *ed = new QLineEdit(pai);
    ed->setObjectName(QLatin1String(nome));
    ed->setReadOnly(somenteLeitura);
    return ed;
}

// Filling an empty combo box makes its first line current, so a list that must open with nothing
// chosen has to be set to index -1 afterwards.
QComboBox *Lista(QWidget *pai, const char *nome, const QStringList &linhas)
{
    auto *cb = new QComboBox(pai);
    cb->setObjectName(QLatin1String(nome));
    cb->addItems(linhas);
    return cb;
}

// A caption above its control in a grid of columns.
void Poe(QGridLayout *g, int linha, int coluna, const QString &rotulo, QWidget *w, int colunas = 1)
{
    // Each logical row takes two grid rows, the caption in the even one and the control below it:
    // row 1 fills grid rows 2 and 3. Anything added to the same grid without this helper has to
    // use doubled row numbers too.
    g->addWidget(new QLabel(rotulo), linha * 2, coluna, 1, colunas);
    g->addWidget(w, linha * 2 + 1, coluna, 1, colunas);
}

// The list goes into no layout, so it floats over its parent and whoever shows it must also place
// it. The explicit hide keeps it from appearing together with the window.
QListWidget *ListaEscolha(QWidget *pai, const char *nome, const QStringList &linhas)
{
    auto *l = new QListWidget(pai);
    l->setObjectName(QLatin1String(nome));
    l->addItems(linhas);
    l->hide();
    return l;
}

}  // namespace

// Builds the button bar, then the data panel with header, item entry, grid and totals from top to
// bottom, and last the floating panels and lists. No tab order is set here, so Tab follows the
// order in which the controls are created; moving a creation line changes the way through the
// form.
void TfrmVenda::MontarJanela()
{
    setObjectName(QStringLiteral("TfrmVenda"));
    setWindowFlag(Qt::FramelessWindowHint);
    // The width is fixed and only the height can change; the resize below therefore really sets
    // just the starting height of 640.
    setFixedWidth(1010);
    resize(1010, 640);

    pnlOpcao = new QWidget(this);
    auto *barra = new QHBoxLayout(pnlOpcao);
    spIncluir = NewButton(QStringLiteral("INCLUIR"), pnlOpcao);
    spAlterar = NewButton(QStringLiteral("ALTERAR"), pnlOpcao);
    spConsultar = NewButton(QStringLiteral("CONSULTAR"), pnlOpcao);
    spExcluir = NewButton(QStringLiteral("EXCLUIR"), pnlOpcao);
    spFechar = NewButton(QStringLiteral("FECHAR"), pnlOpcao);
    spLimpaLanc = NewButton(QStringLiteral("LIMPAR. LANCAMENTO"), pnlOpcao);
    for (QPushButton *b : {spIncluir, spAlterar, spConsultar, spExcluir, spFechar, spLimpaLanc}) {
        // Without focus of their own, the buttons stay out of the Tab chain, and a click on one
        // leaves the focus in the field being typed.
        b->setFocusPolicy(Qt::NoFocus);
        barra->addWidget(b);
    }
    barra->addStretch();

    pnlDados = new QWidget(this);
    auto *dados = new QVBoxLayout(pnlDados);
    dados->addWidget(MontarCabecalho());
    dados->addWidget(MontarItens());
    dbListaItens = new TDBGrid(pnlDados);
    dbListaItens->setObjectName(QStringLiteral("dbListaItens"));
    dbListaItens->setFocusPolicy(Qt::NoFocus);
    // The grid gets the address of the window's own item dataset, so it shows the rows held in
    // cdsItens and keeps no list of its own here.
    dbListaItens->SetDataSet(&cdsItens);
    // Quantity and price as typed, to four places; rates and total to the cent.
    const std::tuple<const char *, const char *, int, const char *> colunas[] = {
        {"SEQ", "", 40, ""},
        {"CODPROD", "", 110, ""},
        {"DESCRICAO", "", 300, ""},
        {"UN", "", 40, ""},
        {"CST", "", 40, ""},
        {"QTDE_VEND", "QTDE.", 80, ",0.0000"},
        {"VUNIT", "V. UNIT.", 80, ",0.0000"},
        {"ICMS", "", 50, ",0.00"},
        {"IPI", "", 50, ",0.00"},
        {"tProd", "TOTAL", 90, ",0.00"},
        {"CALC_ST", "ST", 30, ""},
    };
    // Each entry gives dataset field, caption, width and number format. The widths add up to 910
    // of the window's 1010 pixels, so a wider or an added column has about 100 pixels to use, less
    // margins and scroll bar. The field names must match those of cdsItens.
    for (const auto &[campo, titulo, largura, formato] : colunas)
        dbListaItens->AddColumn(QLatin1String(campo), QString::fromUtf8(titulo), largura, true, QLatin1String(formato));
    // The stretch of 1 gives the grid the height left over by the header, the item entry and the
    // totals.
    dados->addWidget(dbListaItens, 1);
    dados->addWidget(MontarTotais());

    // A child of pnlDados but in none of its layouts: it lies over the other panels when shown,
    // and it is enabled or disabled together with pnlDados.
    pnlDadosAdic = new QWidget(pnlDados);
    auto *adic = new QVBoxLayout(pnlDadosAdic);
    for (int i = 0; i < 14; ++i) {
        edAdic[i] = Campo(pnlDadosAdic, "edAdic");
        // The number in the name is one above the array index, with two digits: edAdic[0] is
        // "edAdic01" and edAdic[13] is "edAdic14". This replaces the plain name given on creation,
        // which all fourteen would otherwise share.
        edAdic[i]->setObjectName(QStringLiteral("edAdic%1").arg(i + 1, 2, 10, QChar(u'0')));
        edAdic[i]->setMaxLength(80);
        adic->addWidget(edAdic[i]);
    }
    pnlDadosAdic->hide();
    pnlCorpo = new QWidget(pnlDados);
    auto *corpo = new QVBoxLayout(pnlCorpo);
    // Built like the additional lines above: six fields of at most 80 characters, edCorpo[0] named
    // "edCorpo01". The loop bound must agree with the size of the array in the class.
    for (int i = 0; i < 6; ++i) {
        edCorpo[i] = Campo(pnlCorpo, "edCorpo");
        edCorpo[i]->setObjectName(QStringLiteral("edCorpo%1").arg(i + 1, 2, 10, QChar(u'0')));
        edCorpo[i]->setMaxLength(80);
        corpo->addWidget(edCorpo[i]);
    }
    pnlCorpo->hide();

    // These lists belong to the window and not to pnlDados, so disabling that panel does not
    // disable them, and being created after it they are stacked above it.
    cbListaDBA = ListaEscolha(this, "cbListaDBA", fLinhasListaDBA());
    cbListaInd = ListaEscolha(this, "cbListaInd", fLinhasListaInd());
    // Starts without lines; it has to be filled before it is shown.
    cbListaCFOP = ListaEscolha(this, "cbListaCFOP", {});

    auto *janela = new QVBoxLayout(this);
    janela->addWidget(pnlOpcao);
    janela->addWidget(pnlDados, 1);
    // Disables every control inside the panel at once. pnlTotais is also disabled on its own in
    // MontarTotais, and Qt keeps a child that was disabled explicitly as it is when its parent is
    // enabled, so the totals need a second, separate setEnabled.
    pnlDados->setEnabled(false);
}

// Creates the header's fields in their focus order first and places them afterwards, so a field
// can move in the grid without changing the Tab order. The caller puts the returned panel into its
// layout.
QWidget *TfrmVenda::MontarCabecalho()
{
    pnlCabecalho = new QWidget(this);
    auto *g = new QGridLayout(pnlCabecalho);
    edNota = Campo(pnlCabecalho, "edNota", true);
    edCod = Campo(pnlCabecalho, "edCod");
    edCnpj = Campo(pnlCabecalho, "edCnpj");
    WideEnoughFor(edCnpj, QStringLiteral("00.000.000/0000-00"));   // a CNPJ or a CPF as stored
    edNome = Campo(pnlCabecalho, "edNome");
    edUF = Campo(pnlCabecalho, "edUF", true);
    edInscEstadual = Campo(pnlCabecalho, "edInscEstadual", true);
    edEmissao = Campo(pnlCabecalho, "edEmissao", true);
    WideEnoughFor(edEmissao, QStringLiteral("00/00/0000"));
    SetEditMask(edEmissao, QStringLiteral("99/99/9999"));
    // The lines offered depend on the date at the moment the window is built; they are not worked
    // out again here if the window stays open into another day.
    cbFormaPgto = Lista(pnlCabecalho, "cbFormaPgto", FormasPagamentoOferecidas(QDate::currentDate()));
    // Undoes the automatic choice of the first line, so that the payment type starts empty and has
    // to be chosen.
    cbFormaPgto->setCurrentIndex(-1);
    edSaida = Campo(pnlCabecalho, "edSaida");
    SetEditMask(edSaida, QStringLiteral("99/99/9999"));
    edDBA = Campo(pnlCabecalho, "edDBA");
    edMOD = Campo(pnlCabecalho, "edMOD");
    edIND = Campo(pnlCabecalho, "edIND");
    edCFOP_COD = Campo(pnlCabecalho, "edCFOP_COD");
    edCFOP_DESC = Campo(pnlCabecalho, "edCFOP_DESC", true);
    edHora = Campo(pnlCabecalho, "edHora");
    SetEditMask(edHora, QStringLiteral("99:99"));
    edCodTransp = Campo(pnlCabecalho, "edCodTransp");
    edDescTransp = Campo(pnlCabecalho, "edDescTransp");
    edPlacaUFTransp = Campo(pnlCabecalho, "edPlacaUFTransp");
    SetEditMask(edPlacaUFTransp, kMascaraPlaca);
    // Fields that are only shown are left out of the Tab chain. edNota is read-only too but is not
    // in this list, so it can still take the focus.
    for (QLineEdit *ed : {edUF, edInscEstadual, edEmissao, edCFOP_DESC})
        ed->setFocusPolicy(Qt::NoFocus);

    // The grid has ten columns, 0 to 9, and the spans of each row add up to them: 1+1+2+4+1+1 in
    // the first row, 1+2+5+2 in the last. Widening one control means narrowing or moving its
    // neighbours.
    Poe(g, 0, 0, QStringLiteral("N. NOTA"), edNota);
    Poe(g, 0, 1, QStringLiteral("COD."), edCod);
    Poe(g, 0, 2, QStringLiteral("CNPJ / CPF"), edCnpj, 2);
    Poe(g, 0, 4, QStringLiteral("NOME [F2 - CADASTRA NOVO CLIENTE]"), edNome, 4);
    Poe(g, 0, 8, QStringLiteral("UF"), edUF);
    Poe(g, 0, 9, QStringLiteral("INSC. ESTADUAL"), edInscEstadual);
    Poe(g, 1, 0, QStringLiteral("EMISSÃO"), edEmissao);
    Poe(g, 1, 1, QStringLiteral("TIPO PAGAMENTO"), cbFormaPgto, 2);
    Poe(g, 1, 3, QStringLiteral("SAIDA"), edSaida);
    Poe(g, 1, 4, QStringLiteral("DBA"), edDBA);
    Poe(g, 1, 5, QStringLiteral("MOD."), edMOD);
    Poe(g, 1, 6, QStringLiteral("IND."), edIND);
    Poe(g, 1, 7, QStringLiteral("CFOP - NAT. DA OPERAÇÃO"), edCFOP_COD);
    // The empty caption keeps the description level with the CFOP code, whose own caption speaks
    // for both.
    Poe(g, 1, 8, QString(), edCFOP_DESC, 2);
    Poe(g, 2, 0, QStringLiteral("HORA"), edHora);
    Poe(g, 2, 1, QStringLiteral("COD./CNPJ TRANSP."), edCodTransp, 2);
    Poe(g, 2, 3, QStringLiteral("NOME TRANSP."), edDescTransp, 5);
    Poe(g, 2, 8, QStringLiteral("PLACA / UF TRANSP."), edPlacaUFTransp, 2);
    return pnlCabecalho;
}

// Creates the fields in focus order and then places them from tables of caption and control. The
// tables run in the same order as the creation, so a field moved in one should move in the other,
// or Tab will jump about the panel.
QWidget *TfrmVenda::MontarTotais()
{
    pnlTotais = new QWidget(this);
    auto *g = new QGridLayout(pnlTotais);
    // Nine captions in a row: the room between them goes to the captions.
    g->setContentsMargins(0, g->contentsMargins().top(), 0, g->contentsMargins().bottom());
    g->setHorizontalSpacing(4);
    edBIcms = Campo(pnlTotais, "edBIcms", true);
    edVIcms = Campo(pnlTotais, "edVIcms", true);
    edBIPI = Campo(pnlTotais, "edBIPI", true);
    edVIPI = Campo(pnlTotais, "edVIPI", true);
    edBST = Campo(pnlTotais, "edBST", true);
    edVST = Campo(pnlTotais, "edVST", true);
    edTotProd = Campo(pnlTotais, "edTotProd", true);
    edPesoBruto = Campo(pnlTotais, "edPesoBruto");
    edPesoLiq = Campo(pnlTotais, "edPesoLiq");
    edVlrIsento = Campo(pnlTotais, "edVlrIsento");
    edOutDesp = Campo(pnlTotais, "edOutDesp");
    edVlrFrete = Campo(pnlTotais, "edVlrFrete");
    edVlrSeguro = Campo(pnlTotais, "edVlrSeguro");
    // The discount with the "%" beside it; made in its place in the focus order.
    auto *desconto = new QWidget(pnlTotais);
    auto *linhaDesconto = new QHBoxLayout(desconto);
    linhaDesconto->setContentsMargins(0, 0, 0, 0);
    linhaDesconto->setSpacing(2);
    edDesconto = Campo(desconto, "edDesconto");
    linhaDesconto->addWidget(edDesconto, 1);
    spDesconto = NewButton(QStringLiteral("%"), desconto);
    spDesconto->setObjectName(QStringLiteral("spDesconto"));
    // Tab goes from the discount straight to edOutras, past this button.
    spDesconto->setFocusPolicy(Qt::NoFocus);
    spDesconto->setFixedWidth(24);
    linhaDesconto->addWidget(spDesconto);
    edOutras = Campo(pnlTotais, "edOutras");
    edTotNota = Campo(pnlTotais, "edTotNota", true);
    cbAdicional = Lista(pnlTotais, "cbAdicional", {"S", "N"});
    // The position in the list is not the code in its text: index 3 is the line "9 - SEM
    // COBRANÇA". Like the "S"/"N" lists beside it, it opens on its first line.
    cbFrete = Lista(pnlTotais, "cbFrete", {"0 - EMITENTE", "1 - DESTINATARIO", "2 - TERCEIROS", "9 - SEM COBRANÇA"});
    cbCorpo = Lista(pnlTotais, "cbCorpo", {"S", "N"});
    edEspecie = Campo(pnlTotais, "edEspecie");
    edQtde = Campo(pnlTotais, "edQtde");
    edMarca = Campo(pnlTotais, "edMarca");
    edNumero = Campo(pnlTotais, "edNumero");

    const std::pair<const char *, QWidget *> linha1[] = {
        {"BASE ICMS", edBIcms}, {"VALOR ICMS", edVIcms}, {"BASE IPI", edBIPI}, {"VALOR IPI", edVIPI},
        {"BASE SUBSTITUIÇÃO", edBST}, {"VALOR SUBSTITUIÇÃO", edVST}, {"TOTAL PRODUTOS", edTotProd},
        {"PESO BRUTO", edPesoBruto}, {"PESO LIQUIDO", edPesoLiq},
    };
    const std::pair<const char *, QWidget *> linha2[] = {
        {"VLR. ISENTO", edVlrIsento}, {"OUT. DESPESAS", edOutDesp}, {"VLR. FRETE", edVlrFrete},
        {"VLR. SEGURO", edVlrSeguro}, {"DESCONTO", desconto}, {"OUTRAS", edOutras},
        {"TOTA DA NOTA", edTotNota}, {"ADICIONAIS", cbAdicional},
    };
    // The freight list opens the third row, where its longest line has room.
    const std::pair<const char *, QWidget *> linha3[] = {
        {"FRETE", cbFrete}, {"CORPO", cbCorpo}, {"ESPECIE", edEspecie}, {"QTDE", edQtde}, {"MARCA", edMarca}, {"NUMERO", edNumero},
    };
    int l = 0;
    using Linha = std::span<const std::pair<const char *, QWidget *>>;
    // The spans let one loop walk three arrays of different length, nine, eight and six entries.
    for (const Linha linha : {Linha(linha1), Linha(linha2), Linha(linha3)}) {
        int c = 0;
        for (const auto &[rotulo, w] : linha) {
            const int colunas = w == cbFrete ? 2 : 1;
            Poe(g, l, c, QString::fromUtf8(rotulo), w, colunas);
            // The freight list spans columns 0 and 1, so "CORPO" lands in column 2; the other
            // controls advance by one.
            c += colunas;
        }
        ++l;
    }
    // The IBS and CBS totals under them, in a row of their own.
    pnlIbsCbs = new QWidget(pnlTotais);
    pnlIbsCbs->setObjectName(QStringLiteral("pnlIbsCbs"));
    auto *ibscbs = new QGridLayout(pnlIbsCbs);
    ibscbs->setContentsMargins(0, 0, 0, 0);
    ibscbs->setHorizontalSpacing(4);
    // Each entry carries the address of the member pointer, so the loop below both creates the
    // field and stores it in the class.
    const std::tuple<const char *, const char *, QLineEdit **> linha4[] = {
        {"BASE IBS/CBS", "edBIbsCbs", &edBIbsCbs}, {"VALOR IBS UF", "edVIbsUF", &edVIbsUF},
        {"VALOR IBS MUN.", "edVIbsMun", &edVIbsMun}, {"VALOR IBS", "edVIbs", &edVIbs},
        {"VALOR CBS", "edVCbs", &edVCbs},
    };
    int c = 0;
    for (const auto &[rotulo, nome, ed] : linha4) {
        *ed = Campo(pnlIbsCbs, nome, true);
        (*ed)->setFocusPolicy(Qt::NoFocus);
        Poe(ibscbs, 0, c++, QString::fromUtf8(rotulo), *ed);
    }
    // After the loop c is 5, an empty column that takes the spare width and keeps the five fields
    // together at the left.
    ibscbs->setColumnStretch(c, 1);
    // Here l is 3, so the panel starts at grid row 6, below the rows 0 to 5 used by the three
    // tables. It spans two rows and the nine columns of the first table.
    g->addWidget(pnlIbsCbs, l * 2, 0, 2, 9);
    // A hidden widget takes no room in the layout, so the row appears only once the panel is
    // shown.
    pnlIbsCbs->hide();
    pnlTotais->setEnabled(false);
    return pnlTotais;
}
