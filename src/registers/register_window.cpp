// The register window's states, searches, pick list, store and postal-code lookup.
#include "registers/register_window.h"

#include "registers/register_codes.h"

#include "fiscal/core/ini_file.h"
#include "data/shared_routines.h"
#include "platform/cep/cep_settings.h"
#include "platform/db/z_query.h"
#include "platform/ui/control_events.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/error_report.h"
#include "platform/ui/grid/db_grid.h"
#include "platform/ui/message_boxes.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// The buttons and fields enabled in each state, in the order of TEstadoCadastro.
struct THabilitados {
    bool novo, editar, gravar, consultar, limpar, fechar;
    bool codigo, nome, dados;
};
// pAplicaEstado indexes this table with the enum's value, so a new state needs its row at the same
// position.
constexpr THabilitados kHabilitados[] = {
    // NOVO  EDITAR GRAVAR CONSULTAR LIMPAR FECHAR  code   name   data
    {true, false, false, true, false, true, false, false, false},   // idle
    {false, false, false, false, true, false, true, true, false},   // search ("EDITAR" once found)
    {false, false, true, false, true, false, true, true, true},     // new record
    {false, false, true, false, true, false, false, true, true},    // edit
};

// The cast takes every control that is not a combo box for a QLineEdit, as do btLimparClick and
// pPreencheCampos; fields given to AdicionarCampo must be one of the two.
QString Valor(QWidget *controle)
{
    if (auto *cb = qobject_cast<QComboBox *>(controle))
        return cb->currentText();
    return MaskedText(static_cast<QLineEdit *>(controle));
}

void SelecionaTudo(QLineEdit *edit)
{
    // Again after the focus event, so that a mouse click does not undo it.
    edit->selectAll();
    // With edit as the context object, the queued call is dropped if the field is destroyed first.
    QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
}

// A key handler's work; an error is shown and the focus stays.
template <typename F> bool Protegido(F &&work)
{
    try {
        return work();
    } catch (const std::exception &e) {
        ShowException(e);
        return true;
    }
}

} // namespace

// The controls must exist before LigarEventos connects them, and btLimparClick then walks campos_
// and sets the button states. Fields a derived register adds come after this, so they are not part
// of this first clearing.
TfrmCadastro::TfrmCadastro(TDefCadastro def, TPrincipalCadastro principal, QWidget *owner)
    : QDialog(owner), cdsLista(QStringLiteral("cdsLista")), def_(std::move(def)), principal_(std::move(principal))
{
    MontarJanela();
    LigarEventos();
    btLimparClick();
}

TfrmCadastro::~TfrmCadastro() = default;

void TfrmCadastro::pAplicaEstado(TEstadoCadastro estado)
{
    estado_ = estado;
    const THabilitados &h = kHabilitados[static_cast<int>(estado)];
    btNovo->setEnabled(h.novo);
    btEditar->setEnabled(h.editar);
    btGravar->setEnabled(h.gravar);
    btConsultar->setEnabled(h.consultar);
    btLimpar->setEnabled(h.limpar);
    btFechar->setEnabled(h.fechar);
    edCodCli->setEnabled(h.codigo);
    // With codigoFixoNovo the code can be typed only in the search state; in a new record the
    // field still takes the focus, which edCodCliEnter needs, but no typed change.
    edCodCli->setReadOnly(def_.codigoFixoNovo && estado != TEstadoCadastro::Consulta);
    edNomeCli->setEnabled(h.nome);
    pnlDados->setEnabled(h.dados);
}

// ---- Buttons -----------------------------------------------------------------

void TfrmCadastro::btLimparClick()
{
    dbListaCliente->hide();
    for (const TCampo &c : campos_) {
        if (auto *cb = qobject_cast<QComboBox *>(c.controle))
            cb->setCurrentIndex(0);
        else
            static_cast<QLineEdit *>(c.controle)->clear();
    }
    pAplicaEstado(TEstadoCadastro::Ocioso);
    novoReg = false;
    cepAvisado_.clear();
}

void TfrmCadastro::btConsultarClick()
{
    pAplicaEstado(TEstadoCadastro::Consulta);
    edCodCli->setFocus(Qt::OtherFocusReason);
}

void TfrmCadastro::btNovoClick()
{
    if (def_.recusaImportados && principal_.cadImport) {
        ShowMessage(QStringLiteral("Cadastros Novos Apenas no ZODEDU DEVURERAZ!"));
        return;
    }
    // Clearing comes first because it sets novoReg to false. novoReg must be true before the state
    // changes, since enabling the code field can give it the focus and edCodCliEnter proposes
    // nothing without the flag.
    btLimparClick();
    novoReg = true;
    pAplicaEstado(TEstadoCadastro::Novo);
    if (edCodCli->hasFocus())
        edCodCliEnter();   // it took the focus while the buttons changed
    else
        edCodCli->setFocus(Qt::OtherFocusReason);
}

void TfrmCadastro::btEditarClick()
{
    // The edit state disables the code field, so the code in the update's where clause stays the
    // one of the row found.
    pAplicaEstado(TEstadoCadastro::Edicao);
    novoReg = false;
    edNomeCli->setFocus(Qt::OtherFocusReason);
}

void TfrmCadastro::btFecharClick() { close(); }

void TfrmCadastro::btGravarClick()
{
    QStringList colunas, parametros, atribuicoes;
    std::vector<QVariant> valores;
    // All values are converted before the shared query is touched; they stay in the order of
    // campos_, which the binding loop relies on.
    try {
        for (const TCampo &c : campos_) {
            colunas << c.coluna;
            parametros << u':' + c.coluna;
            // The code selects the row of an update and is not assigned: "update ARQCLIC set
            // COMERC = :COMERC, ... where CODIGO = :CODIGO".
            if (c.coluna != def_.colCodigo)
                atribuicoes << c.coluna + QStringLiteral(" = :") + c.coluna;
            valores.push_back(ValorGravado(c));
        }
    } catch (const std::exception &e) {
        // A value that does not convert: nothing was written.
        ShowFailure(def_.erroGravar, e);
        return;
    }
    try {
        TZQuery &q = *principal_.qryComandoFB;
        q.Close();
        q.SQL.Clear();
        if (novoReg)
            q.SQL.Add(QStringLiteral("insert into %1 (%2) values (%3)")
                          .arg(def_.tabela, colunas.join(u", "), parametros.join(u", ")));
        else
            q.SQL.Add(QStringLiteral("update %1 set %2 where %3 = :%3")
                          .arg(def_.tabela, atribuicoes.join(u", "), def_.colCodigo));
        // Both statements name every column as a parameter, the update having the code in its
        // where clause, so one loop binds either.
        for (size_t i = 0; i < campos_.size(); ++i)
            q.ParamByName(campos_[i].coluna).SetValue(valores[i]);
        q.ExecSQL();
        // The counter moves only after the insert succeeded, so a proposal that is cleared or
        // fails uses up no number.
        if (novoReg)
            pGravaContador();
        btLimparClick();
    } catch (const std::exception &e) {
        ErroGravar(e);
    }
}

QVariant TfrmCadastro::ValorGravado(const TCampo &campo) const
{
    // In a register without address fields edCep and edTelefone are null and match no bound
    // control, so its values pass through Valor.
    if (campo.controle == edCep)
        return CEPGravado(MaskedText(edCep));
    if (campo.controle == edTelefone)
        return MascaradoGravado(MaskedText(edTelefone));
    return Valor(campo.controle);
}

QString TfrmCadastro::TextoExibido(const TCampo &campo, const QVariant &valor) const
{
    // A null or empty stored value is formatted as "-" or "()" for the masked fields; ValorGravado
    // turns these back into an empty text because they hold no letter or digit.
    const QString v = valor.toString();
    if (campo.controle == edCep)
        return CEPExibido(v);
    if (campo.controle == edTelefone)
        return FoneExibido(v);
    return v;
}

void TfrmCadastro::ErroGravar(const std::exception &erro) { ShowFailure(def_.erroGravar, erro); }

void TfrmCadastro::pGravaContador()
{
    TMemIniFile ini(principal_.arquivoIni);
    ini.WriteInteger(def_.contador, def_.contador, seqCli);
    ini.UpdateFile();
}

// ---- Code and name -------------------------------------------------------------

void TfrmCadastro::edCodCliEnter()
{
    // A code already there, typed or proposed earlier, is kept when the focus returns.
    if (!novoReg || !edCodCli->text().isEmpty())
        return;
    const TMemIniFile ini(principal_.arquivoIni);
    TZQuery &q = *principal_.qryConsultaFB;
    // Each candidate is searched in the table until one finds no row. With no counter in the file
    // the search starts at 1; with 41 stored and 00042 taken it proposes 00043.
    const TCodigoProposto p =
        ProximoCodigo(ini.ReadInteger(def_.contador, def_.contador, 0), [&](const QString &codigo) {
            pBusca(def_.colCodigo + QStringLiteral(" = :CODIGO"), QStringLiteral("CODIGO"), codigo);
            return !q.IsEmpty();
        }, [this](qint64 n) { return CodigoDe(QString::number(n)); });
    seqCli = p.numero;
    edCodCli->setText(p.codigo);
    SelecionaTudo(edCodCli);
}

QString TfrmCadastro::CodigoDe(const QString &digitos) const
{
    // Proposals and typed searches both pass here, so they agree on the stored form: "42" at width
    // 5 with "0" gives "00042".
    return SharedRoutines::fGeraEspacoCodigo(digitos, def_.larguraCodigo, QString(def_.preenchimento)) + digitos;
}

bool TfrmCadastro::edCodCliKeyDown(QKeyEvent *key)
{
    btEditar->setEnabled(false);
    if (!IsEnterKey(key) || estado_ != TEstadoCadastro::Consulta || edCodCli->text().isEmpty())
        return false;
    return Protegido([&] {
        pBusca(def_.colCodigo + QStringLiteral(" = :CODIGO"), QStringLiteral("CODIGO"), CodigoDe(edCodCli->text()));
        TZQuery &q = *principal_.qryConsultaFB;
        if (q.IsEmpty())
            return true;
        pPreencheCampos([&q](const QString &c) { return q.FieldByName(c).Value(); });
        btEditar->setEnabled(true);
        return false;
    });
}

void TfrmCadastro::edNomeCliEnter() { SelecionaTudo(edNomeCli); }

bool TfrmCadastro::edNomeCliKeyDown(QKeyEvent *key)
{
    btEditar->setEnabled(false);
    if (!IsEnterKey(key) || estado_ != TEstadoCadastro::Consulta || edNomeCli->text().isEmpty())
        return false;
    return Protegido([&] {
        pBusca(def_.colNome + QStringLiteral(" like '%' || :TEXTO || '%'"), QStringLiteral("TEXTO"), edNomeCli->text());
        TZQuery &q = *principal_.qryConsultaFB;
        // Returning true keeps the focus in place: no row leaves it on the name, several rows
        // leave it on the list that pMostraLista opened. One row lets Enter go on.
        switch (q.RecordCount()) {
        case 0:
            return true;
        case 1:
            pPreencheCampos([&q](const QString &c) { return q.FieldByName(c).Value(); });
            btEditar->setEnabled(true);
            return false;
        default:
            pMostraLista();
            return true;
        }
    });
}

QString TfrmCadastro::Colunas() const
{
    QStringList c;
    for (const TCampo &campo : campos_)
        c << campo.coluna;
    return c.join(u", ");
}

// condicao must contain the placeholder named by parametro. The query is shared, so each search
// discards the rows of the one before.
void TfrmCadastro::pBusca(const QString &condicao, const QString &parametro, const QString &valor)
{
    TZQuery &q = *principal_.qryConsultaFB;
    q.Close();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select %1 from %2 where %3 order by %4")
                  .arg(Colunas(), def_.tabela, condicao, def_.colNome));
    q.ParamByName(parametro).SetAsString(valor);
    q.Open();
}

// The source is passed in as a function because the row comes either from the shared query or from
// the pick list's cdsLista.
void TfrmCadastro::pPreencheCampos(const std::function<QVariant(const QString &)> &valor)
{
    for (const TCampo &c : campos_) {
        const QString v = TextoExibido(c, valor(c.coluna));
        if (auto *cb = qobject_cast<QComboBox *>(c.controle))
            cb->setCurrentIndex(cb->findText(v, Qt::MatchExactly));
        else
            SetMaskedText(static_cast<QLineEdit *>(c.controle), v);
    }
}

// ---- Pick list -------------------------------------------------------------------

void TfrmCadastro::pMostraLista()
{
    TZQuery &q = *principal_.qryConsultaFB;
    // The rows are copied as text into cdsLista, so the list does not depend on the shared query
    // afterwards. The field definitions are rebuilt from campos_ each time, after closing the
    // dataset.
    cdsLista.Close();
    cdsLista.FieldDefs().Clear();
    for (const TCampo &c : campos_)
        cdsLista.FieldDefs().Add(c.coluna, ftString, 200);
    cdsLista.CreateDataSet();
    for (q.First(); !q.Eof(); q.Next()) {
        cdsLista.Append();
        for (const TCampo &c : campos_)
            cdsLista.FieldByName(c.coluna).SetAsString(q.FieldByName(c.coluna).AsString());
        cdsLista.Post();
    }
    cdsLista.First();
    const QPoint abaixo = edNomeCli->mapTo(this, QPoint(0, edNomeCli->height()));
    dbListaCliente->setGeometry(abaixo.x(), abaixo.y(), edNomeCli->width(), def_.alturaLista);
    dbListaCliente->Refresh();
    dbListaCliente->show();
    dbListaCliente->raise();
    dbListaCliente->setFocus(Qt::OtherFocusReason);
}

void TfrmCadastro::dbListaClienteDblClick()
{
    if (cdsLista.Active() && !cdsLista.IsEmpty())
        pPreencheCampos([this](const QString &c) { return cdsLista.FieldByName(c).Value(); });
    // Leaving the list hides it through dbListaClienteExit; this holds for a choice and for Esc
    // alike.
    edNomeCli->setFocus(Qt::OtherFocusReason);
}

void TfrmCadastro::dbListaClienteEsc() { edNomeCli->setFocus(Qt::OtherFocusReason); }

void TfrmCadastro::dbListaClienteExit() { dbListaCliente->hide(); }

// ---- Postal code -------------------------------------------------------------------

void TfrmCadastro::edCepExit()
{
    QString cep;
    try {
        cep = CEPGravado(MaskedText(edCep));
    } catch (const std::exception &) {
        edCep->setFocus(Qt::OtherFocusReason);
        ShowMessage(kCepInvalido);
        return;
    }
    // Nothing typed, or a value whose failed lookup was told already: the
    // user may go on with the CEP as typed.
    if (cep.isEmpty() || cep == cepAvisado_)
        return;
    try {
        CarregarConfiguracaoCEP(FisCEP, principal_.arquivoIni);
        // Without a service the CEP is taken as typed.
        if (FisCEP.URL().trimmed().isEmpty())
            return;
        FisCEP.SetWebService(wsCorreios);
        FisCEP.SetProxyHost(QString());
        FisCEP.SetProxyPort(QString());
        FisCEP.SetProxyUser(QString());
        FisCEP.SetProxyPass(QString());
        FisCEP.BuscarPorCEP(QString(cep).remove(u'-'));
    } catch (const std::exception &e) {
        // Recorded before the focus moves and the message opens, so that a further exit with the
        // same CEP returns above instead of looking it up again.
        cepAvisado_ = cep;
        edCep->setFocus(Qt::OtherFocusReason);
        ShowFailure(QStringLiteral("Erro ao Buscar CEP"), e);
    }
}

void TfrmCadastro::FisCEPBuscaEfetuada()
{
    if (FisCEP.Enderecos().empty()) {
        ShowMessage(QStringLiteral("Nenhum Endereço encontrado"));
        return;
    }
    // Each address overwrites the one before, so the last stays in the form; the number is left to
    // the user.
    for (const TFisCEPEndereco &e : FisCEP.Enderecos()) {
        edLogradouro->setText(e.Tipo_Logradouro + u' ' + e.Logradouro);
        edCompl->setText(e.Complemento);
        edBairro->setText(e.Bairro);
        edCidade->setText(e.Municipio.toUpper());
        cbUF->setCurrentIndex(cbUF->findText(e.UF.toUpper(), Qt::MatchExactly));
    }
}
