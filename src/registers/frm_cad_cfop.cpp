/*
 * Edits the rows of COD_FIS in a dialog that is either idle or in entry. NOVO and CONSULTAR open
 * the entry, leaving the code field loads a known row into the other fields, and GRAVAR updates or
 * inserts and returns to idle through the same clearing step as LIMPAR CAMPOS. Reads go through
 * the host's query qryConsultaFB and writes through qryComandoFB, so a row that was read is copied
 * to the fields at once.
 */
#include "registers/frm_cad_cfop.h"

#include "platform/db/z_query.h"
#include "platform/ui/edits.h"
#include "platform/ui/enter_focus.h"
#include "platform/ui/error_report.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/window_helpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCadCFOP::TfrmCadCFOP(TPrincipalCadastro principal, QWidget *owner)
    : QDialog(owner), principal_(std::move(principal))
{
    MontarJanela();
    // Clearing ends in the idle state, which gives buttons and fields their first enabled flags;
    // it needs the controls to exist already.
    btLimparClick();
}

TfrmCadCFOP::~TfrmCadCFOP() = default;

void TfrmCadCFOP::MontarJanela()
{
    setObjectName(QStringLiteral("TfrmCadCFOP"));
    setWindowTitle(QStringLiteral("CADASTRO DE CFOP"));
    resize(560, 200);
    auto *titulo = new QLabel(QStringLiteral("CADASTRO DE CFOP"), this);
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt; padding: 6px;"));

    edCFOP = new QLineEdit(this);
    SetDigitsOnly(edCFOP);
    edCFOP->setMaxLength(4);
    edNatuCFOP = new QLineEdit(this);
    SetUpperCase(edNatuCFOP);
    edNatuCFOP->setMaxLength(50);
    edTR = new QLineEdit(this);
    edIP = new QLineEdit(this);
    for (QLineEdit *flag : {edTR, edIP}) {
        SetUpperCase(flag);
        flag->setMaxLength(1);
        flag->setMaximumWidth(40);
    }
    edCFOP->setMaximumWidth(80);
    auto *grade = new QGridLayout;
    const std::pair<const char *, QLineEdit *> campos[] = {
        {"COD.", edCFOP}, {"DESCRIÇÃO", edNatuCFOP}, {"TR", edTR}, {"IP", edIP}};
    int coluna = 0;
    for (const auto &[rotulo, ed] : campos) {
        grade->addWidget(new QLabel(QString::fromUtf8(rotulo), this), 0, coluna);
        grade->addWidget(ed, 1, coluna++);
    }
    // The description column takes the spare width, as the code and the flags have a fixed
    // maximum.
    grade->setColumnStretch(1, 1);

    btNovo = NewButton(QStringLiteral("NOVO"), this);
    btGravar = NewButton(QStringLiteral("GRAVAR"), this);
    btConsultar = NewButton(QStringLiteral("CONSULTAR"), this);
    btLimpar = NewButton(QStringLiteral("LIMPAR CAMPOS"), this);
    btFechar = NewButton(QStringLiteral("FECHAR"), this);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {btNovo, btGravar, btConsultar, btLimpar, btFechar})
        botoes->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addLayout(grade);
    layout->addStretch();
    layout->addLayout(botoes);

    auto on = [this](QPushButton *b, void (TfrmCadCFOP::*handler)()) {
        connect(b, &QPushButton::clicked, this, Guarded([this, handler] { (this->*handler)(); }));
    };
    on(btNovo, &TfrmCadCFOP::btNovoClick);
    on(btGravar, &TfrmCadCFOP::btGravarClick);
    on(btConsultar, &TfrmCadCFOP::btConsultarClick);
    on(btLimpar, &TfrmCadCFOP::btLimparClick);
    on(btFechar, &TfrmCadCFOP::btFecharClick);
    SetOnExit(edCFOP, Guarded([this] { edCFOPExit(); }));
    SetOnExit(edTR, [this] { edFlagExit(edTR); });
    SetOnExit(edIP, [this] { edFlagExit(edIP); });
    // Esc steps back one field here, where a plain QDialog would close and lose the entry.
    EnterMovesFocus(this, {.escMovesBack = true});
}

// Switches between the two states. Closing by FECHAR is possible only while idle, so an entry has
// to end by GRAVAR or LIMPAR CAMPOS before that button works again.
void TfrmCadCFOP::pAplicaEstado(bool entrada)
{
    entrada_ = entrada;
    btNovo->setEnabled(!entrada);
    btConsultar->setEnabled(!entrada);
    btFechar->setEnabled(!entrada);
    btGravar->setEnabled(entrada);
    btLimpar->setEnabled(entrada);
    for (QLineEdit *ed : {edCFOP, edNatuCFOP, edTR, edIP})
        ed->setEnabled(entrada);
    // The focus comes after the enabling, since a disabled field cannot take it.
    if (entrada)
        edCFOP->setFocus(Qt::OtherFocusReason);
}

void TfrmCadCFOP::btLimparClick()
{
    for (QLineEdit *ed : {edCFOP, edNatuCFOP, edTR, edIP})
        ed->clear();
    pAplicaEstado(false);
}

void TfrmCadCFOP::btNovoClick()
{
    // Clearing leaves the window idle, so the entry state must be set after it and not before.
    btLimparClick();
    pAplicaEstado(true);
}

void TfrmCadCFOP::btConsultarClick() { pAplicaEstado(true); }

void TfrmCadCFOP::btFecharClick() { close(); }

// Looks the code up and leaves the query open on its row, which edCFOPExit then reads. The result
// lasts only until the shared query is used again.
bool TfrmCadCFOP::fLeCodigo(const QString &codigo)
{
    TZQuery &q = *principal_.qryConsultaFB;
    q.Close();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select CODNO, NATU, TR, IP from COD_FIS where CODNO = :CODNO"));
    q.ParamByName(QStringLiteral("CODNO")).SetAsString(codigo);
    q.Open();
    return !q.IsEmpty();
}

void TfrmCadCFOP::edCFOPExit()
{
    // An unknown code leaves the other fields as they are, ready for a new row to be typed.
    if (!fLeCodigo(edCFOP->text()))
        return;
    const TZQuery &q = *principal_.qryConsultaFB;
    edNatuCFOP->setText(q.FieldByName(QStringLiteral("NATU")).AsString());
    edTR->setText(q.FieldByName(QStringLiteral("TR")).AsString());
    edIP->setText(q.FieldByName(QStringLiteral("IP")).AsString());
}

void TfrmCadCFOP::edFlagExit(QLineEdit *flag)
{
    const QString t = flag->text().trimmed();
    if (t.isEmpty() || t == u"S" || t == u"N")
        return;
    // The focus returns to the flag before the box opens, so closing the box leaves the user on
    // the field to correct.
    flag->setFocus(Qt::OtherFocusReason);
    ShowMessage(QStringLiteral("DEVE SER INFORMADO S OU N"));
}

void TfrmCadCFOP::btGravarClick()
{
    try {
        // Whether the row exists is asked again at the moment of saving, not remembered from the
        // exit of the field. With 5102 in the table the row is updated; 6102, not found, is
        // inserted.
        const bool existe = fLeCodigo(edCFOP->text());
        TZQuery &q = *principal_.qryComandoFB;
        q.Close();
        q.SQL.Clear();
        // Both statements use the same four parameter names, so one set of assignments serves
        // either of them.
        q.SQL.Add(existe ? QStringLiteral("update COD_FIS set NATU = :NATU, TR = :TR, IP = :IP where CODNO = :CODNO")
                         : QStringLiteral("insert into COD_FIS (CODNO, NATU, TR, IP) values (:CODNO, :NATU, :TR, :IP)"));
        q.ParamByName(QStringLiteral("CODNO")).SetAsString(edCFOP->text());
        q.ParamByName(QStringLiteral("NATU")).SetAsString(edNatuCFOP->text());
        q.ParamByName(QStringLiteral("TR")).SetAsString(edTR->text());
        q.ParamByName(QStringLiteral("IP")).SetAsString(edIP->text());
        q.ExecSQL();
    } catch (const std::exception &e) {
        // After a failure, in the lookup or in the write, the texts and the entry state stay, and
        // the user can try again.
        ShowFailure(QStringLiteral("Erro ao Gravar CFOP"), e);
        return;
    }
    btLimparClick();
}
