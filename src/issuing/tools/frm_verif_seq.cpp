/*
 * Looks for skipped NFC-e numbers in a period. The constructor builds the window; leaving a date
 * field checks that date, and the button checks both again before it queries. The rows found are
 * split into numbers in use and withdrawn numbers, and fLacunasSequencia turns the two lists into
 * the texts shown.
 */
#include "issuing/tools/frm_verif_seq.h"

#include "issuing/tools/number_gaps.h"
#include "issuing/tools/tool_window.h"
#include "platform/db/z_query.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/enter_focus.h"
#include "platform/ui/error_report.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/window_helpers.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmVerifSeq::TfrmVerifSeq(TZConnection &conexao, QWidget *owner) : QDialog(owner), fConexao(conexao)
{
    MontarJanela();
}

void TfrmVerifSeq::MontarJanela()
{
    setObjectName(QStringLiteral("TfrmVerifSeq"));
    IniciaJanelaFerramenta(this, QStringLiteral("AJUSTE NOTA CONSUMIDOR"));
    resize(420, 330);

    edDataInicial = new QLineEdit(this);
    edDataFinal = new QLineEdit(this);
    for (QLineEdit *ed : {edDataInicial, edDataFinal})
        SetEditMask(ed, QStringLiteral("99/99/9999"));
    edSInicial = new QLineEdit(this);
    edSFinal = new QLineEdit(this);
    // Results only: NoFocus keeps them out of the tab order, so the keyboard goes from the dates
    // on to the controls that can be used.
    for (QLineEdit *ed : {edSInicial, edSFinal}) {
        ed->setReadOnly(true);
        ed->setFocusPolicy(Qt::NoFocus);
    }
    mmSaltos = new QPlainTextEdit(this);
    mmSaltos->setReadOnly(true);
    btVerifica = NewButton(QStringLiteral("VERIFICAR SEQUENCIA"), this);
    btClose = NewButton(QStringLiteral("FECHAR"), this);

    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("DATA INICIAL.:"), edDataInicial);
    campos->addRow(QStringLiteral("DATA FINAL.:"), edDataFinal);
    campos->addRow(QStringLiteral("S. INICIAL.:"), edSInicial);
    campos->addRow(QStringLiteral("S. FINAL.:"), edSFinal);
    campos->addRow(QStringLiteral("NUMEROS PULADOS.:"), mmSaltos);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btVerifica);
    botoes->addWidget(btClose);
    // IniciaJanelaFerramenta must have run before this and given the window a QVBoxLayout; with
    // another layout type, or none, the cast yields null.
    auto *layout = qobject_cast<QVBoxLayout *>(this->layout());
    layout->addLayout(campos);
    layout->addLayout(botoes);

    connect(btVerifica, &QPushButton::clicked, this, Guarded([this] { btVerificaClick(); }));
    connect(btClose, &QPushButton::clicked, this, [this] { btCloseClick(); });
    SetOnExit(edDataInicial, [this] { edDataInicialExit(); });
    SetOnExit(edDataFinal, [this] { edDataFinalExit(); });
    EnterMovesFocus(this);
}

void TfrmVerifSeq::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CenterOnOwner(this);
}

void TfrmVerifSeq::VerificaData(QLineEdit *ed)
{
    // An empty field may be left; the check itself refuses it.
    const QString texto = MaskedText(ed);
    // With its blanks removed, an untouched 99/99/9999 field leaves just the two slashes, and it
    // has to pass or the user could not leave it. A partly typed date such as 12/0 is no valid
    // date and is refused.
    if (QString(texto).remove(u' ') == u"//" || fDataDigitada(texto).isValid())
        return;
    RecusaCampo(ed, QStringLiteral("DATA INVALIDA"));
}

void TfrmVerifSeq::edDataInicialExit() { VerificaData(edDataInicial); }
void TfrmVerifSeq::edDataFinalExit() { VerificaData(edDataFinal); }

void TfrmVerifSeq::btVerificaClick()
{
    mmSaltos->clear();
    const QDate inicial = fDataDigitada(MaskedText(edDataInicial));
    const QDate final = fDataDigitada(MaskedText(edDataFinal));
    // Needed despite the checks on leaving the fields, since those let an empty date through.
    if (!inicial.isValid() || !final.isValid()) {
        ShowMessage(QStringLiteral("DATA INVALIDA"));
        return;
    }
    // The notes sent in the period, and the sales of the period withdrawn
    // with a number not yet voided (they keep it on their row).
    TZQuery qryConsulta(&fConexao);
    // between includes both ends, so equal dates check a single day. A row that meets both
    // conditions still comes back once, as this is one select with an or. INICIAL2 and FINAL2 take
    // the same dates as the first pair.
    qryConsulta.SQL.Add(QStringLiteral(
        "select NUMERO_NF, STATUS_NF from NFCE_CAPA where DT_ENVIO between :INICIAL and :FINAL "
        "or (STATUS_NF = 'EXCLUIDA' and NUMERO_NF is not null and DATA_NF between :INICIAL2 and :FINAL2) "
        "order by NUMERO_NF"));
    qryConsulta.ParamByName("INICIAL").SetAsDate(inicial);
    qryConsulta.ParamByName("FINAL").SetAsDate(final);
    qryConsulta.ParamByName("INICIAL2").SetAsDate(inicial);
    qryConsulta.ParamByName("FINAL2").SetAsDate(final);
    qryConsulta.Open();
    std::vector<std::optional<qint64>> numeros;
    std::vector<qint64> descartados;
    for (qryConsulta.First(); !qryConsulta.Eof(); qryConsulta.Next()) {
        const TZField f = qryConsulta.FieldByName("NUMERO_NF");
        if (qryConsulta.FieldByName("STATUS_NF").AsString().trimmed() == u"EXCLUIDA") {
            // A withdrawn row can also arrive through the DT_ENVIO condition, which does not ask
            // for a number, so NULL is possible here and is dropped.
            if (!f.IsNull())
                descartados.push_back(f.AsInteger());
            continue;
        }
        // A note without a number is passed on as nullopt, which keeps it distinct from a note
        // numbered 0.
        numeros.push_back(f.IsNull() ? std::nullopt : std::optional<qint64>(f.AsInteger()));
    }
    // numeros arrives in the order of NUMERO_NF set by the query; keep that order by if the select
    // changes.
    const TLacunas lacunas = fLacunasSequencia(numeros, descartados);
    mmSaltos->setPlainText(lacunas.saltos);
    edSInicial->setText(lacunas.inicial);
    edSFinal->setText(lacunas.final);
}

void TfrmVerifSeq::btCloseClick() { close(); }
