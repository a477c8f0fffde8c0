/*
 * Loads, prefills and stores the issuer's row and passes it on when the window closes. Opening
 * looks for a row: if there is one its values go into the controls, otherwise the data panel stays
 * disabled until the user picks a source. Loading, saving and closing walk CamposEmpresa(), while
 * the two prefills have their own lists of source fields. The controls are the shared state, so a
 * prefill changes nothing in EMPRESA until the save.
 */
#include "app/company/frm_empresa.h"

#include "app/company/company_fields.h"
#include "app/company/remote_register.h"
#include "data/dm_conexao.h"
#include "app/home/program_folder.h"
#include "fiscal/core/date_format.h"
#include "issuing/issuing_service.h"
#include "platform/db/z_connection.h"
#include "platform/db/z_query.h"
#include "platform/dbf/dbf.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/error_report.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/window_helpers.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kSelectEmpresa = QStringLiteral(" select * from EMPRESA ");

// Ignores letter case, so a stored "comercio" selects "COMERCIO". A text not in the list gives
// index -1: the combo then shows nothing, and a later save stores an empty text.
void Selecionar(QComboBox *cb, const QString &texto)
{
    cb->setCurrentIndex(cb->findText(texto, Qt::MatchFixedString));
}

// The text a control shows: masked edits with their punctuation.
QString TextoDe(const TfrmEmpresa &f, const TCampoEmpresa &c)
{
    if (c.combo)
        return (f.*c.combo)->currentText();
    return MaskedText(f.*c.edit);
}

// Positions count from 1, so 76 reads index 75; past the end of the text the result is empty.
QString Caractere(const QString &texto, int posicao) { return texto.mid(posicao - 1, 1); }

// A source field and the edit it fills in a prefill.
struct TOrigemCampo {
    const char *campo;
    QLineEdit *TfrmEmpresa::*edit;
};

// The caller passes valor, a callable that returns a source field's text by name, so one loop
// serves both the memo1 record and the remote query.
template <std::size_t N, typename Valor>
void Preencher(TfrmEmpresa &f, const TOrigemCampo (&origens)[N], const Valor &valor)
{
    for (const TOrigemCampo &o : origens)
        SetMaskedText(f.*o.edit, valor(o.campo));
}

} // namespace

TfrmEmpresa::TfrmEmpresa(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint),
      conexMySql(std::make_unique<TZConnection>()),
      qryEmpresaWeb(std::make_unique<TZQuery>(conexMySql.get())),
      qryEmpresa_(std::make_unique<TZQuery>(dmConexao ? &dmConexao->conexFDB : nullptr))
{
    setObjectName(QStringLiteral("TfrmEmpresa"));
    // The controls must exist first, because FormCreate fills, hides and measures them.
    MontarJanela();
    FormCreate();
}

// Defined here, where TZConnection and TZQuery are complete types; the header only declares them,
// and unique_ptr needs the full type to delete.
TfrmEmpresa::~TfrmEmpresa() = default;

// Leaves qryEmpresa_ open on the result, which btCarregarClick then reads without a second select.
// Callers that need other SQL must close the query and clear its text first, as btGravarClick
// does.
bool TfrmEmpresa::ExisteEmpresa()
{
    qryEmpresa_->Close();
    qryEmpresa_->SQL.Clear();
    qryEmpresa_->SQL.Add(kSelectEmpresa);
    qryEmpresa_->Open();
    return !qryEmpresa_->IsEmpty();
}

void TfrmEmpresa::FormCreate()
{
    if (ExisteEmpresa()) {
        btCarregarClick();
        pnlOpcImp->hide();
        // The hidden panel's place is taken off the window: its height is fixed at 60, so 605 - 60
        // = 545.
        setFixedSize(903, 605 - pnlOpcImp->height());
        pnlDadosCliente->setEnabled(true);
    } else {
        pnlOpcImp->show();
        setFixedSize(903, 605);
        pnlDadosCliente->setEnabled(false);
    }
    QCoreApplication::processEvents();
}

void TfrmEmpresa::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CenterOnOwner(this);
    btClose->setFocus();
}

void TfrmEmpresa::btCarregarClick()
{
    try {
        // With no row the controls keep what they hold, and no message is shown.
        if (!ExisteEmpresa())
            return;
        qryEmpresa_->First();
        for (const TCampoEmpresa &c : CamposEmpresa()) {
            const QString v = qryEmpresa_->FieldByName(c.coluna).AsString();
            if (c.combo)
                Selecionar(this->*c.combo, v);
            else
                (this->*c.edit)->setText(v);
        }
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Erro ao Carregar"), e);
    }
}

void TfrmEmpresa::btGravarClick()
{
    try {
        // Decides between update and insert for both loops below, so the SQL text and the bound
        // parameters agree.
        const bool existe = ExisteEmpresa();
        QStringList colunas, partes;
        for (const TCampoEmpresa &c : CamposEmpresa()) {
            // The CNPJ identifies the row on update, so it goes into the where clause and not into
            // the set list.
            if (existe && c.valor == TCampoEmpresa::Chave)
                continue;
            colunas << c.coluna;
            // For UF this gives "UF = :UF" in an update and ":UF" in an insert.
            partes << (existe ? c.coluna + " = :" + c.coluna : ':' + c.coluna);
        }
        TZQuery &q = *qryEmpresa_;
        q.Close();
        q.SQL.Clear();
        if (existe)
            q.SQL.Add("update EMPRESA set " + partes.join(", ") + " where CGC = :CHAVE_CGC");
        else
            q.SQL.Add("insert into EMPRESA (" + colunas.join(", ") + ") values (" + partes.join(", ") + ")");
        for (const TCampoEmpresa &c : CamposEmpresa()) {
            const QString texto = TextoDe(*this, c);
            // Empty text is stored as an empty text, not null.
            const QString valor = QStringLiteral("") + (c.valor == TCampoEmpresa::Mascara ? texto : texto.trimmed());
            if (c.valor == TCampoEmpresa::Chave && existe)
                q.ParamByName("CHAVE_CGC").SetAsString(valor);
            else
                q.ParamByName(c.coluna).SetAsString(valor);
        }
        q.ExecSQL();
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Erro ao Gravar"), e);
    }
}

void TfrmEmpresa::btCloseClick() { close(); }

void TfrmEmpresa::closeEvent(QCloseEvent *event)
{
    FormClose();
    QDialog::closeEvent(event);
}

void TfrmEmpresa::btMemo1Click()
{
    // A stored company is never overwritten by the prefill.
    if (ExisteEmpresa())
        return;
    dbf::DbfTable memo1 = dmConexao->adConexao.Table(QStringLiteral("memo1.dbf"));
    const QList<dbf::DbfRecord> rows = memo1.Select();
    if (!rows.isEmpty()) {
        const dbf::DbfRecord &r = rows.first();
        auto v = [&](const char *field) { return r.Value(QString::fromLatin1(field)).toString(); };
        static const TOrigemCampo kMemo1[] = {
            {"CGCM", &TfrmEmpresa::edCNPJ},     {"empre", &TfrmEmpresa::edNomeCli},  {"MARCAMO", &TfrmEmpresa::edNomeFan},
            {"CEPM", &TfrmEmpresa::edCep},      {"endeM", &TfrmEmpresa::edLogradouro}, {"NUMERO", &TfrmEmpresa::edNumero},
            {"COMPLE", &TfrmEmpresa::edCompl},  {"BAIRROM", &TfrmEmpresa::edBairro},  {"MUNM", &TfrmEmpresa::edCidade},
            {"telM", &TfrmEmpresa::edTelefone}, {"IESTA", &TfrmEmpresa::edInscEst},   {"INSCMU", &TfrmEmpresa::edInscMuni},
            {"TRADIM", &TfrmEmpresa::edEmail},
        };
        Preencher(*this, kMemo1, v);
        Selecionar(cbUF, v("UFM").toUpper().trimmed());
        // Characters 27 and 28 of FILER1 tell the branch: "IN" selects IND, anything else
        // COMERCIO.
        Selecionar(cbRamo, v("FILER1").mid(26, 2) == u"IN" ? QStringLiteral("IND") : QStringLiteral("COMERCIO"));
        edCRT->setText(Caractere(v("CARACTE4"), 76));
        // A blank at position 37 is trimmed to an empty text.
        edProdOrig->setText(Caractere(v("outros"), 37).trimmed());
    }
    // Runs also when memo1 has no rows; the panel then opens with its fields unchanged.
    pnlDadosCliente->setEnabled(true);
    edCNPJ->setFocus();
}

// Starts no query itself: it unlocks the CNPJ, and the lookup runs in edCNPJExit when the focus
// leaves that field.
void TfrmEmpresa::btWebClick()
{
    edCNPJ->setReadOnly(false);
    pnlDadosCliente->setEnabled(true);
    edCNPJ->setFocus();
}

void TfrmEmpresa::ConfigurarMySql()
{
    // An open connection is used again as it is; a closed one is configured from the settings file
    // at each lookup.
    if (!conexMySql->Connected())
        ConfigurarRegistroRemoto(*conexMySql, SettingsFileName());
}

void TfrmEmpresa::edCNPJExit()
{
    const QString cnpj = MaskedText(edCNPJ);
    bool achou = false;
    // The read-only flag doubles as the switch for the lookup: only btWebClick clears it, so
    // leaving a locked field sends no query.
    if (!cnpj.isEmpty() && !edCNPJ->isReadOnly()) {
        ConfigurarMySql();
        TZQuery &q = *qryEmpresaWeb;
        q.Close();
        q.SQL.Clear();
        q.SQL.Add(QStringLiteral(" select * from EMPRESAS where CGC = :cgc "));
        q.ParamByName("cgc").SetAsString(cnpj);
        q.Open();
        if (!q.IsEmpty()) {
            achou = true;
            q.First();
            auto v = [&](const char *field) { return q.FieldByName(QString::fromLatin1(field)).AsString(); };
            static const TOrigemCampo kEmpresas[] = {
                {"EMPRESA", &TfrmEmpresa::edNomeCli}, {"FANTASIA", &TfrmEmpresa::edNomeFan}, {"CEP", &TfrmEmpresa::edCep},
                {"ENDERECO", &TfrmEmpresa::edLogradouro}, {"NUM", &TfrmEmpresa::edNumero}, {"COMPL", &TfrmEmpresa::edCompl},
                {"BAIRRO", &TfrmEmpresa::edBairro}, {"CIDADE", &TfrmEmpresa::edCidade}, {"FONE", &TfrmEmpresa::edTelefone},
                {"IESTA", &TfrmEmpresa::edInscEst}, {"INSC_MIN", &TfrmEmpresa::edInscMuni}, {"EMAIL", &TfrmEmpresa::edEmail},
            };
            Preencher(*this, kEmpresas, v);
            Selecionar(cbUF, v("UF").toUpper());
            // The branch, tax regime and origin are not read from the register; these fixed values
            // replace whatever the controls held.
            Selecionar(cbRamo, QStringLiteral("COMERCIO"));
            edCRT->setText(QStringLiteral("1"));
            edProdOrig->setText(QStringLiteral("0"));
        }
    }
    // Without a match the fields keep their contents, and the panel stays enabled only if EMPRESA
    // already has a row.
    if (!achou) {
        if (ExisteEmpresa()) {
            pnlDadosCliente->setEnabled(true);
            edCNPJ->setFocus();
        } else {
            pnlDadosCliente->setEnabled(false);
            btClose->setFocus();
        }
    }
    // Locks the CNPJ again after the lookup. An exception from the connection or query skips this
    // line, so the number can be corrected and tried again.
    edCNPJ->setReadOnly(true);
    QCoreApplication::processEvents();
}

std::function<void(const QString &)> TfrmEmpresa::DefinirTituloPrincipal;

QString TfrmEmpresa::TituloPrincipal() const
{
    const QDateTime data = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    // In this format mm is the month and nn the minutes.
    return "FISCOR [" + edNomeCli->text().trimmed() + "] VERSÃO.: " +
           FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), FromQDateTime(data));
}

void TfrmEmpresa::FormClose()
{
    // Empty while no main window has installed it, and calling an empty std::function would throw.
    if (DefinirTituloPrincipal)
        DefinirTituloPrincipal(TituloPrincipal());
    if (!frmConfFIS)
        return;
    for (const TCampoEmpresa &c : CamposEmpresa()) {
        const QString texto = TextoDe(*this, c);
        // The service takes the first two letters of the branch, "CO" for COMERCIO and "IN" for
        // IND. The other texts go over untrimmed, so a short telephone number keeps its mask
        // blank.
        frmConfFIS->*c.emitente = c.emitente == &TIssuingService::emitRamoAtiv ? texto.left(2) : texto;
    }
}
